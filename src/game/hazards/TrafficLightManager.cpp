/*
 * Defines the static callback lists and the reset hook that empties both.
 */
#include "game/hazards/TrafficLightManager.h"

platform::CallbackList<> TrafficLightManager::OnTapSuccess;
platform::CallbackList<> TrafficLightManager::OnTapRevert;
platform::StaticReset TrafficLightManager::reset([] {
    OnTapSuccess.Clear();
    OnTapRevert.Clear();
});
