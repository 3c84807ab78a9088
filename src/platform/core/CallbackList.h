#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// An ordered list of callbacks invoked together (button clicks, "slot empty",
/// the level-end callbacks). Invoke walks a snapshot of the list: a callback added
/// during Invoke waits for the next one, and a callback removed during Invoke (its
/// owner destroyed by an earlier callback, say) is not called any more.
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
        // Ids only: a callback is looked up again before it runs, so one removed
        // meanwhile is skipped, and the one called is a copy that stays valid even
        // when it removes itself.
        std::vector<Id> snapshot;
        snapshot.reserve(entries.size());
        for (const auto& e : entries) snapshot.push_back(e.id);
        for (Id id : snapshot) {
            Callback callback;
            for (const auto& e : entries)
                if (e.id == id) {
                    callback = e.callback;
                    break;
                }
            if (callback) callback(args...);
        }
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
