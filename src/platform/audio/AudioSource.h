#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

/// Plays clips on the current audio device. Changes to volume, pitch and loop reach
/// a playing clip at the source's next Update. Disabling or destroying the source
/// stops everything it plays.
class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    /// 0 (silent) to 1.
    float volume = 1;
    /// Playback rate; 1 is the clip as recorded.
    float pitch = 1;
    bool loop = false;
    /// Play `clip` whenever the source becomes enabled (first right after Awake).
    bool playOnAwake = true;

    /// Plays `clip` from the start (or from a time set while stopped), restarting it
    /// if it was playing. Logs and does nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    /// Plays `oneShot` once over whatever is playing, at volume × `volumeScale`;
    /// it does not count for isPlaying and is not changed by Play. Not played at all
    /// while the master volume is 0.
    void PlayOneShot(AudioClip& oneShot, float volumeScale = 1);
    /// `clip` is playing: looping, or not yet played out.
    bool isPlaying() const;
    /// Seconds into `clip`; 0 when it is not playing (unless set for the next Play).
    float time() const;
    /// Seeks a playing clip, or sets where the next Play starts.
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
        VoiceSettings sent;
    };
    VoiceSettings Settings(float scale = 1) const;
    /// The device of the current voices, or null when it has been replaced.
    AudioDevice* Device() const;

    std::weak_ptr<AudioDevice> device;
    VoiceId voice = 0;
    std::vector<OneShot> oneShots;
    VoiceSettings sent;     // what the device was last told for `voice`
    float startTime = 0;    // for the next Play
};

}  // namespace platform
