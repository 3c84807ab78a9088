#include "platform/audio/Audio.h"

#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Statics.h"

namespace platform {

namespace {
std::shared_ptr<AudioDevice> current;
StaticReset reset([] { current.reset(); });
}  // namespace

std::shared_ptr<AudioDevice> Audio::deviceHandle() {
    if (!current) current = std::make_shared<SilentAudioDevice>();
    return current;
}

AudioDevice& Audio::device() { return *deviceHandle(); }

void Audio::SetDevice(std::shared_ptr<AudioDevice> device) { current = std::move(device); }

}  // namespace platform
