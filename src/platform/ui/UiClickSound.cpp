#include "platform/ui/UiClickSound.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Statics.h"

namespace platform {

namespace {
Ref<AudioClip> current;
float gain = 1;
StaticReset reset([] {
    current.Reset();
    gain = 1;
});
}  // namespace

void UiClickSound::Set(AudioClip* clip, float volume) {
    current.Reset(clip);
    gain = std::clamp(volume, 0.0f, 1.0f);
}

AudioClip* UiClickSound::clip() { return current.get(); }

void UiClickSound::Play() {
    AudioClip* clip = current.get();
    if (!clip || Audio::masterVolume() <= 0) return;
    // A click is over long before any setting could change: nobody keeps its voice.
    Audio::device().Play(*clip, VoiceSettings{gain * Audio::masterVolume(), 1, false});
}

}  // namespace platform
