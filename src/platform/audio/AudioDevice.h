#pragma once

#include <cstdint>

namespace platform {

class AudioClip;

/// A sound being played by a device; 0 is no voice.
using VoiceId = std::uint32_t;

/// How a voice plays.
struct VoiceSettings {
    /// Gain, 0 (silent) to 1.
    float volume = 1;
    /// Playback rate: 2 plays an octave higher in half the time; 0 or less holds still.
    float pitch = 1;
    bool loop = false;
};

/// Plays clips. The frontend implements it on the sound card; SilentAudioDevice
/// stands in for headless runs. Playback runs in real time, whatever the time scale.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts `clip` at `startTime` seconds into it. The id of the new voice, or 0
    /// when it cannot play. The device keeps only a Ref to the clip: a voice whose
    /// clip is destroyed ends.
    virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, double startTime = 0) = 0;
    /// Ends the voice; unknown and finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// Changes a playing voice's volume, pitch and loop flag.
    virtual void Update(VoiceId voice, const VoiceSettings& settings) = 0;
    /// Moves a playing voice to `seconds` into its clip.
    virtual void Seek(VoiceId voice, double seconds) = 0;
    /// Still sounding: a loop, or a clip not yet played out.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Seconds into the clip (within one pass of a loop); 0 for a voice that has ended.
    virtual double Position(VoiceId voice) const = 0;
};

}  // namespace platform
