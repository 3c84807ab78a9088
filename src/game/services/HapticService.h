#pragma once

#include "platform/services/Haptics.h"

/// Haptic feedback for the vehicles' taps and crashes.
class HapticService {
public:
    /// Plays the haptics library's preset at once.
    static void GenerateHaptic(platform::HapticPreset type);
    /// The platform's plain default vibration.
    static void NecessaryAndroidCall();
};
