#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// An ordered list of callbacks invoked together (button clicks, "slot empty",
/// editor-made responses). Callbacks added or removed during Invoke take effect
/// from the next Invoke.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Id = int;

    /// Appends a callback; the id removes it again.
    Id Add(Callback callback) {
        entries.push_back({nextId, std::move(callback)});
        return nextId++;
    }
    void Remove(Id id) {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries.clear(); }
    bool Empty() const { return entries.empty(); }
    std::size_t Count() const { return entries.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = entries;
        for (const auto& e : snapshot)
            if (e.callback) e.callback(args...);
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    std::vector<Entry> entries;
    Id nextId = 1;
};

}  // namespace platform
