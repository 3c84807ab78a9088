/*
 * Holds the device and master volume shared by the sources, creating a silent device on first
 * request when none is set.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Statics.h"

namespace platform {

namespace {
std::shared_ptr<AudioDevice> current;
float master = 1;
StaticReset reset([] {
    current.reset();
    master = 1;
});
}  // namespace

std::shared_ptr<AudioDevice> Audio::deviceHandle() {
    // Created on demand, so after a reset or a null SetDevice the next caller gets one.
    if (!current) current = std::make_shared<SilentAudioDevice>();
    return current;
}

AudioDevice& Audio::device() { return *deviceHandle(); }

float Audio::masterVolume() { return master; }

void Audio::SetMasterVolume(float volume) { master = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }

void Audio::SetDevice(std::shared_ptr<AudioDevice> device) { current = std::move(device); }

}  // namespace platform
