#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/content/PersistentCallbackList.h"

namespace platform {

/// The click list of a button: the calls set up as content (`persistentCalls`, run
/// first, in their stored order), then the callbacks added in code, in the order they
/// were added. A callback added during Invoke is first called at the next Invoke; one
/// removed during Invoke is not called again, not even later in the same Invoke.
/// Copies keep the content calls but start without listeners: listeners belong to
/// the object that added them.
class ButtonClickedEvent {
public:
    using Listener = std::function<void()>;

    ButtonClickedEvent() = default;
    ButtonClickedEvent(const ButtonClickedEvent& other) : persistentCalls(other.persistentCalls) {}
    ButtonClickedEvent& operator=(const ButtonClickedEvent& other) {
        persistentCalls = other.persistentCalls;
        entries.clear();
        return *this;
    }

    /// Calls made in the editor: a target component and one of its declared methods.
    PersistentCallbackList persistentCalls;
    ~ButtonClickedEvent() { *alive = false; }

    /// Returns an id for RemoveListener; an empty function is refused with id 0.
    int AddListener(Listener listener);
    /// False when no listener has that id.
    bool RemoveListener(int id);
    void RemoveAllListeners() { entries.clear(); }
    std::size_t listenerCount() const { return entries.size(); }
    /// Calls every listener; safe when a listener destroys the list's owner.
    void Invoke();

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> entries;
    int nextId = 1;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace platform
