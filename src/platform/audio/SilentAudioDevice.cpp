/*
 * Tracks where each voice would be in its clip without producing sound. A voice stores a position
 * and the clock time at which it held, and the current position is worked out from the two on
 * demand, so nothing needs advancing each frame. Whatever changes a voice's speed or place must
 * therefore set a new anchor. A voice that has played out stays in the list until Stop or a later
 * Play removes it.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace platform {

// Position 1 anchored at time 10 with pitch 2 reads 2 at time 10.5. Loops are not wrapped here;
// Position does that.
double SilentAudioDevice::Elapsed(const Voice& v) {
    const double rate = v.settings.pitch > 0 ? v.settings.pitch : 0.0;
    return v.anchorPosition + (Time::unscaledTimeAsDouble() - v.anchorTime) * rate;
}

// An empty clip never sounds, even looped, which also keeps Position from dividing by a zero
// length. A voice held still by its pitch goes on sounding if it has not reached the end.
bool SilentAudioDevice::Sounding(const Voice& v) {
    const AudioClip* clip = v.clip.get();
    if (!clip || clip->samples() == 0) return false;
    return v.settings.loop || Elapsed(v) < static_cast<double>(clip->samples()) / clip->frequency();
}

// The position must be taken first, since Elapsed still needs the old anchorTime.
void SilentAudioDevice::Reanchor(Voice& v) {
    v.anchorPosition = Elapsed(v);
    v.anchorTime = Time::unscaledTimeAsDouble();
}

VoiceId SilentAudioDevice::Play(const AudioClip& clip, const VoiceSettings& settings, double startTime) {
    // Ended voices are dropped here, so one-shots nobody asks about do not pile up.
    for (auto it = voices.begin(); it != voices.end();) it = Sounding(it->second) ? std::next(it) : voices.erase(it);
    if (clip.samples() == 0) return 0;
    const VoiceId id = nextId++;
    // When the counter wraps it skips 0, which means no voice.
    if (nextId == 0) nextId = 1;
    const Voice voice{Ref<const AudioClip>(&clip), settings, startTime > 0 ? startTime : 0.0,
                      Time::unscaledTimeAsDouble()};
    // New ids normally land at the end. After a wrap one can fall among older ids, and the list
    // must stay ascending for the binary search in Find; a voice still holding the same id is
    // overwritten.
    auto at = std::lower_bound(voices.begin(), voices.end(), id, [](const auto& v, VoiceId key) { return v.first < key; });
    if (at != voices.end() && at->first == id) {
        at->second = voice;
    } else {
        voices.insert(at, {id, voice});
    }
    ++plays;
    last.Reset(&clip);
    return id;
}

SilentAudioDevice::Voices::iterator SilentAudioDevice::Find(VoiceId voice) {
    auto at = std::lower_bound(voices.begin(), voices.end(), voice, [](const auto& v, VoiceId key) { return v.first < key; });
    return at != voices.end() && at->first == voice ? at : voices.end();
}

SilentAudioDevice::Voices::const_iterator SilentAudioDevice::Find(VoiceId voice) const {
    auto at = std::lower_bound(voices.begin(), voices.end(), voice, [](const auto& v, VoiceId key) { return v.first < key; });
    return at != voices.end() && at->first == voice ? at : voices.end();
}

void SilentAudioDevice::Stop(VoiceId voice) {
    if (auto it = Find(voice); it != voices.end()) voices.erase(it);
}

void SilentAudioDevice::Update(VoiceId voice, const VoiceSettings& settings) {
    auto it = Find(voice);
    if (it == voices.end()) return;
    // Time so far is settled at the old pitch before the new settings go in. Otherwise a change
    // from pitch 1 to 2 after 3 seconds would jump the position to 6.
    Reanchor(it->second);
    // A loop that stops looping finishes the pass it is in, as on a real device.
    if (it->second.settings.loop && !settings.loop) {
        const AudioClip* clip = it->second.clip.get();
        // At 5 seconds into a looped 2-second clip this gives 1, leaving one second to play.
        // Unwrapped, the voice would count as past its end at once.
        if (clip) it->second.anchorPosition = std::fmod(it->second.anchorPosition, clip->length());
    }
    it->second.settings = settings;
}

void SilentAudioDevice::Seek(VoiceId voice, double seconds) {
    auto it = Find(voice);
    if (it == voices.end()) return;
    // There is no upper limit: past the end a non-looping voice stops sounding, while a loop wraps
    // in Position.
    it->second.anchorPosition = seconds > 0 ? seconds : 0.0;
    it->second.anchorTime = Time::unscaledTimeAsDouble();
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = Find(voice);
    return it != voices.end() && Sounding(it->second);
}

double SilentAudioDevice::Position(VoiceId voice) const {
    auto it = Find(voice);
    // Sounding also proves that the clip still exists, so it can be dereferenced below.
    if (it == voices.end() || !Sounding(it->second)) return 0;
    const double length = it->second.clip->length();
    const double elapsed = Elapsed(it->second);
    return it->second.settings.loop ? std::fmod(elapsed, length) : elapsed;
}

int SilentAudioDevice::activeVoices() const {
    int n = 0;
    // The list size would not do, as ended voices can linger in it.
    for (auto& [id, v] : voices) n += Sounding(v) ? 1 : 0;
    return n;
}

}  // namespace platform
