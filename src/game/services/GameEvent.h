#pragma once

#include <vector>

#include "game/services/IGameEventListener.h"
#include "platform/core/Asset.h"

/// A named event channel (a data asset): whoever detects the happening raises it,
/// and every listener currently registered is called. The channel does not own
/// its listeners; each takes itself off before it goes away.
class GameEvent : public platform::Asset {
public:
    /// When true, every raise writes "<name> event raised".
    bool logRaise = false;

    /// Appends `listener` unless it is already listed.
    void RegisterListener(IGameEventListener* listener);
    void UnregisterListener(IGameEventListener* listener);
    /// Calls the listeners from the last registered to the first. A listener may
    /// unregister itself during the call; one added during the raise waits for the next.
    void Raise();

    const std::vector<IGameEventListener*>& Listeners() const { return listeners; }

private:
    std::vector<IGameEventListener*> listeners;
};
