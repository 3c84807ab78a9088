#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace platform {

/// The device every AudioSource plays on: a SilentAudioDevice until the frontend
/// installs its own (and again after every static reset).
class Audio {
public:
    static AudioDevice& device();
    static std::shared_ptr<AudioDevice> deviceHandle();
    /// Installs a device; null goes back to a silent one. Voices on the old device end.
    static void SetDevice(std::shared_ptr<AudioDevice> device);
    /// Scales every source's volume (the player's sound switch): 0 silent, 1 as set.
    /// Playing sources take a change at their next Update. 1 after a static reset.
    static float masterVolume();
    static void SetMasterVolume(float volume);
};

}  // namespace platform
