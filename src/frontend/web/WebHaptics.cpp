#include "frontend/web/WebHaptics.h"

#include <emscripten/html5.h>

namespace frontend {

namespace {
/// A pulse length per preset, in milliseconds: a phone's vibration motor has no other
/// control from a page.
int PulseOf(platform::HapticPreset preset) {
    switch (preset) {
        case platform::HapticPreset::Selection: return 8;
        case platform::HapticPreset::LightImpact: return 12;
        case platform::HapticPreset::SoftImpact: return 15;
        case platform::HapticPreset::MediumImpact: return 25;
        case platform::HapticPreset::Success: return 30;
        case platform::HapticPreset::Warning: return 40;
        case platform::HapticPreset::RigidImpact: return 35;
        case platform::HapticPreset::HeavyImpact: return 50;
        case platform::HapticPreset::Failure: return 60;
    }
    return 20;
}
}  // namespace

void WebHaptics::Play(platform::HapticPreset preset) { emscripten_vibrate(PulseOf(preset)); }

void WebHaptics::Vibrate() { emscripten_vibrate(400); }

}  // namespace frontend
