#pragma once

#include <memory>

#include "game/services/GameEvent.h"
#include "platform/core/Component.h"

/// Raises an event channel from content: once before its first frame when
/// `raiseOnStart` (a level telling its listeners that it has begun), and whenever a
/// callback list calls Raise.
class GameEventRaiser : public platform::Component {
public:
    std::shared_ptr<GameEvent> gameEvent;
    bool raiseOnStart = true;

    void Raise();
    void Start() override;
};
