/*
 * Runs a button's content calls and then its code listeners, holding up when one of them changes
 * or destroys the list.
 */
#include "platform/ui/ButtonClickedEvent.h"

#include <algorithm>

namespace platform {

int ButtonClickedEvent::AddListener(Listener listener) {
    if (!listener) return 0;
    const int id = nextId++;
    entries.push_back({id, std::move(listener)});
    return id;
}

bool ButtonClickedEvent::RemoveListener(int id) {
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

void ButtonClickedEvent::Invoke() {
    // Keeps the flag alive beyond this object: a call may destroy it, and then no member may be
    // touched.
    const std::shared_ptr<bool> stillAlive = alive;
    persistentCalls.Invoke();
    if (!*stillAlive) return;
    // Ids stay valid when a listener grows or shrinks `entries`; iterators would not.
    std::vector<int> ids;
    ids.reserve(entries.size());
    for (const auto& e : entries) ids.push_back(e.id);
    for (int id : ids) {
        if (!*stillAlive) return;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries.end()) continue;
        // A copy, so a listener that removes itself does not destroy the function it runs in.
        Listener call = it->listener;
        call();
    }
}

}  // namespace platform
