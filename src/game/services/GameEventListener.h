#pragma once

#include "game/services/GameEventTuple.h"
#include "game/services/IGameEventListener.h"
#include "platform/core/Component.h"

/// A scene component that runs its response while active whenever one of its
/// channels is raised.
class GameEventListener : public platform::Component, public IGameEventListener {
public:
    GameEventTuple gameEventTuple;

    void OnEnable() override;
    void OnDisable() override;
    void OnEventRaised() override;
};
