/*
 * Subscribes the component to its channels while it is enabled, skipping empty entries, and
 * answers a raise by invoking its response.
 */
#include "game/services/GameEventListener.h"

void GameEventListener::OnEnable() {
    for (auto& channel : gameEventTuple.events)
        if (channel) channel->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    for (auto& channel : gameEventTuple.events)
        if (channel) channel->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() {
    gameEventTuple.response.Invoke();
}
