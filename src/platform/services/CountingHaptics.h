#pragma once

#include <array>

#include "platform/services/Haptics.h"

namespace platform {

/// Haptics for headless runs and tests: feels nothing, counts everything.
class CountingHaptics : public Haptics {
public:
    void Play(HapticPreset preset) override;
    void Vibrate() override { ++vibrations; }

    int count(HapticPreset preset) const { return played[static_cast<int>(preset)]; }
    int total() const;
    int vibrations = 0;

private:
    std::array<int, hapticPresetCount> played{};
};

}  // namespace platform
