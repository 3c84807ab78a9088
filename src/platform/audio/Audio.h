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
};

}  // namespace platform
