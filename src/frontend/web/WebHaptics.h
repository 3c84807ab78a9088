#pragma once

#include "platform/services/Haptics.h"

namespace frontend {

/// Haptics through the browser's vibration call; silent where there is none (most
/// desktop browsers, and iOS).
class WebHaptics : public platform::Haptics {
public:
    void Play(platform::HapticPreset preset) override;
    void Vibrate() override;
};

}  // namespace frontend
