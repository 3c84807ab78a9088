/*
 * Passes a raise on to the channel, or does nothing without one.
 */
#include "game/services/GameEventRaiser.h"

void GameEventRaiser::Raise() {
    if (gameEvent) gameEvent->Raise();
}

void GameEventRaiser::Start() {
    if (raiseOnStart) Raise();
}
