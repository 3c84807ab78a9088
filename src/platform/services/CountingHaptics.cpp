/*
 * Tallies haptic calls in an array indexed by the preset's integer value instead of driving an
 * actuator, and turns presets into text.
 */
#include "platform/services/CountingHaptics.h"

namespace platform {

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

void CountingHaptics::Play(HapticPreset preset) {
    const int index = static_cast<int>(preset);
    // A value cast from outside the enum is ignored: 8 is the last index counted, 9 is dropped.
    if (index >= 0 && index < hapticPresetCount) ++played[index];
}

// Sums presets only: two Play calls and one Vibrate give 2.
int CountingHaptics::total() const {
    int sum = 0;
    for (int n : played) sum += n;
    return sum;
}

}  // namespace platform
