#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Ref.h"

namespace platform {

/// A device that plays nothing audible but keeps time like a real one, by the real
/// time of the frame clock (Time::unscaledTime), so headless runs stay deterministic
/// and a non-looping clip stops playing once its length has passed.
class SilentAudioDevice : public AudioDevice {
public:
    /// Voices sounding at once that the device has room for from the start.
    static constexpr std::size_t kUsualVoices = 128;

    SilentAudioDevice() { voices.reserve(kUsualVoices); }

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings, double startTime = 0) override;
    void Stop(VoiceId voice) override;
    void Update(VoiceId voice, const VoiceSettings& settings) override;
    void Seek(VoiceId voice, double seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    /// Voices started so far (one-shots included), for tests.
    int playCount() const { return plays; }
    /// The clip of the voice started last (null before any), for tests.
    const AudioClip* lastPlayed() const { return last.get(); }
    /// Voices still sounding.
    int activeVoices() const;

private:
    struct Voice {
        Ref<const AudioClip> clip;
        VoiceSettings settings;
        double anchorPosition = 0;  // seconds into the clip at anchorTime
        double anchorTime = 0;      // real time of the frame clock
    };
    /// Unwrapped seconds into the clip now; negative when the voice has ended.
    static double Elapsed(const Voice& voice);
    static bool Sounding(const Voice& voice);
    void Reanchor(Voice& voice);

    using Voices = std::vector<std::pair<VoiceId, Voice>>;
    Voices::iterator Find(VoiceId voice);
    Voices::const_iterator Find(VoiceId voice) const;

    // By id, ascending: a flat list rather than a map, so starting a sound allocates
    // nothing once the list has room for the voices that sound at once.
    Voices voices;
    VoiceId nextId = 1;
    int plays = 0;
    Ref<const AudioClip> last;
};

}  // namespace platform
