#include "game/services/HapticService.h"

#include "platform/services/Services.h"

void HapticService::GenerateHaptic(platform::HapticPreset type) { platform::Services::haptics().Play(type); }

void HapticService::NecessaryAndroidCall() { platform::Services::haptics().Vibrate(); }
