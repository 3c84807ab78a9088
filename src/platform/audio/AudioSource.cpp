#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
bool Same(const VoiceSettings& a, const VoiceSettings& b) {
    return a.volume == b.volume && a.pitch == b.pitch && a.loop == b.loop;
}
}  // namespace

VoiceSettings AudioSource::Settings(float scale) const {
    // Volume 0.5, scale 0.5 and master volume 0.5 give a gain of 0.125.
    return VoiceSettings{volume * scale * Audio::masterVolume(), pitch, loop};
}

AudioDevice* AudioSource::Device() const {
    auto locked = device.lock();
    // Only the installed device is asked: a replaced one may still be alive elsewhere.
    return locked && locked == Audio::deviceHandle() ? locked.get() : nullptr;
}

void AudioSource::Play() {
    if (!clip) {
        Log::Info("AudioSource has no clip to play", this);
        return;
    }
    // Without this the earlier voice would sound on under an id that is about to be overwritten.
    if (AudioDevice* d = Device(); d && voice) d->Stop(voice);
    auto current = Audio::deviceHandle();
    if (device.lock() != current) oneShots.clear();  // they live on the old device
    device = current;
    sent = Settings();
    voice = current->Play(*clip, sent, startTime);
    // A start time set while stopped serves one Play only.
    startTime = 0;
}

void AudioSource::Stop() {
    // If the device was replaced, the ids are just forgotten, as the new device could have given
    // the same numbers to other sounds.
    if (AudioDevice* d = Device()) {
        if (voice) d->Stop(voice);
        for (auto& shot : oneShots) d->Stop(shot.voice);
    }
    voice = 0;
    oneShots.clear();
    startTime = 0;
}

void AudioSource::PlayOneShot(AudioClip& oneShot, float volumeScale) {
    // Nothing keeps a silent one-shot worth hearing later: started with the master
    // volume at 0 (sound off, or an undo replaying the level within one real frame),
    // it would sound out of its time once the volume came back.
    if (Audio::masterVolume() <= 0) return;
    auto current = Audio::deviceHandle();
    if (device.lock() != current) {
        voice = 0;
        oneShots.clear();
        device = current;
    }
    std::erase_if(oneShots, [&](const OneShot& s) { return !current->IsPlaying(s.voice); });
    VoiceSettings settings = Settings(volumeScale);
    settings.loop = false;
    if (VoiceId id = current->Play(oneShot, settings)) oneShots.push_back(OneShot{id, volumeScale, settings});
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device();
    return d && voice && d->IsPlaying(voice);
}

float AudioSource::time() const {
    if (AudioDevice* d = Device(); d && voice && d->IsPlaying(voice)) return static_cast<float>(d->Position(voice));
    return startTime;
}

void AudioSource::setTime(float seconds) {
    if (seconds < 0) seconds = 0;
    if (AudioDevice* d = Device(); d && voice && d->IsPlaying(voice)) {
        d->Seek(voice, seconds);
        return;
    }
    startTime = seconds;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!voice && oneShots.empty()) return;  // nothing sounding to keep up to date
    AudioDevice* d = Device();
    if (!d) return;
    const VoiceSettings wanted = Settings();
    if (voice && !Same(wanted, sent)) {
        d->Update(voice, wanted);
        sent = wanted;
    }
    for (auto& shot : oneShots) {
        // Each shot keeps its own scale, so a change of source or master volume preserves its
        // relative loudness.
        VoiceSettings s = Settings(shot.scale);
        s.loop = false;
        if (Same(s, shot.sent)) continue;
        d->Update(shot.voice, s);
        shot.sent = s;
    }
}

}  // namespace platform
