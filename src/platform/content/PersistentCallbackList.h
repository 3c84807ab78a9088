#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

/// An editor callback list: argument-less calls stored as content, each a target
/// component of the same file and the name of a method its type declares with
/// TypeBuilder::Method. Invoke runs them in their stored order. Copies of a list
/// (and of a template holding one) call the same methods on the copied targets.
class PersistentCallbackList {
public:
    /// One stored call. `invoke` is bound when the call is read or added, from the
    /// target type's method table.
    struct Call {
        Ref<Component> target;
        std::string method;
        std::function<void(Component&)> invoke;

        bool operator==(const Call& other) const { return target == other.target && method == other.method; }
    };

    /// Appends a call; false (nothing added) when the target is null or its type
    /// declares no such method in the global registry.
    bool Add(Component& target, const std::string& method);
    /// Appends a call whose invoker is already resolved (the content reader's form).
    void Add(Call call) { entries.push_back(std::move(call)); }
    void Clear() { entries.clear(); }
    bool Empty() const { return entries.empty(); }
    std::size_t Count() const { return entries.size(); }
    const std::vector<Call>& calls() const { return entries; }

    /// Calls every stored method whose target still lives, in order. Safe when a
    /// call destroys the list's owner: the calls run from a snapshot.
    void Invoke() const;

    bool operator==(const PersistentCallbackList& other) const { return entries == other.entries; }

private:
    std::vector<Call> entries;
};

}  // namespace platform
