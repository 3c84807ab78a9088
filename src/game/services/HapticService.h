#pragma once

#include "platform/services/Haptics.h"

/// Haptic feedback for the vehicles' taps and crashes.
class HapticService {
public:
    /// The player's haptics switch: off, nothing is played. On after a static reset.
    static inline bool enabled = true;

    /// Plays the haptics library's preset at once.
    static void GenerateHaptic(platform::HapticPreset type);
    /// The platform's plain default vibration.
    static void NecessaryAndroidCall();
};
