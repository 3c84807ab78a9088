/*
 * Forwards haptic requests to the platform's service and drops them while the one switch both
 * calls share is off.
 */
#include "game/services/HapticService.h"

#include "platform/core/Statics.h"
#include "platform/services/Services.h"

namespace {
platform::StaticReset reset([] { HapticService::enabled = true; });
}

void HapticService::GenerateHaptic(platform::HapticPreset type) {
    if (enabled) platform::Services::haptics().Play(type);
}

void HapticService::NecessaryAndroidCall() {
    if (enabled) platform::Services::haptics().Vibrate();
}
