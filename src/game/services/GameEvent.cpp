#include "game/services/GameEvent.h"

#include <algorithm>

#include "platform/core/Log.h"

void GameEvent::RegisterListener(IGameEventListener* listener) {
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) listeners.push_back(listener);
}

void GameEvent::UnregisterListener(IGameEventListener* listener) {
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it != listeners.end()) listeners.erase(it);
}

void GameEvent::Raise() {
    if (logRaise) platform::Log::Debug(name + " event raised", this);
    // Walks the live list backwards: a listener removing itself only shifts the
    // entries already called, and one appended lies beyond the walk.
    for (int i = static_cast<int>(listeners.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(listeners.size())) continue;
        listeners[static_cast<std::size_t>(i)]->OnEventRaised();
    }
}
