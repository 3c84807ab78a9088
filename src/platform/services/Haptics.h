#pragma once

namespace platform {

/// The haptics library's presets.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};
inline constexpr int hapticPresetCount = 9;

/// The preset's name ("MediumImpact"...).
const char* HapticPresetName(HapticPreset preset);

/// Haptic feedback; the frontend maps it to the device's actuator.
class Haptics {
public:
    virtual ~Haptics() = default;
    /// Plays `preset` at once.
    virtual void Play(HapticPreset preset) = 0;
    /// The platform's plain default vibration.
    virtual void Vibrate() = 0;
};

}  // namespace platform
