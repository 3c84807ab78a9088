/*
 * Plays audio clips through OpenAL, giving each started sound a voice id backed by one source.
 * Samples are uploaded once per clip and shared by its voices, while freed sources wait in a spare
 * list for reuse. Finished voices are not noticed when they end: the next Play sweeps them up
 * first. A buffer cannot be deleted while a source holds it, so voices are released before buffers
 * throughout.
 */
#include "frontend/audio/OpenAlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace frontend {

namespace {

// The sound libraries under OpenAL print their failed probes (no sound card, no
// sound server) straight to standard error; a machine without sound is normal for
// this game, so they are kept quiet while the device opens.
class QuietStandardError {
public:
    // The original descriptor is duplicated first; if that fails, nothing is redirected, because
    // there would be no way back.
    QuietStandardError() : saved(dup(STDERR_FILENO)) {
        const int null = open("/dev/null", O_WRONLY);
        if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};

}  // namespace

std::shared_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& error, const char* deviceName) {
    ALCdevice* device = nullptr;
    {
        // The inner scope ends right after the open, so later messages reach standard error again.
        QuietStandardError quiet;
        device = alcOpenDevice(deviceName);
    }
    if (!device) {
        error = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either step may fail; the context, if there is one, must go before its device is closed.
    if (!context || !alcMakeContextCurrent(context)) {
        error = "cannot start OpenAL on the sound device";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::shared_ptr<OpenAlAudioDevice> result(new OpenAlAudioDevice());
    result->device = device;
    result->context = context;
    return result;
}

// Without a device the game goes on silently: the reason is logged and no audio device is set.
bool OpenAlAudioDevice::Install(const char* deviceName) {
    std::string error;
    auto device = Open(error, deviceName);
    if (!device) {
        platform::Log::Info("Sound is off: " + error);
        return false;
    }
    platform::Audio::SetDevice(std::move(device));
    return true;
}

// Releasing the voices moves their sources to the spare list, so one loop deletes them all.
// Buffers follow once nothing holds them, and the context must stop being current before it is
// destroyed.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    for (auto& [id, voice] : voices) Release(voice);
    voices.clear();
    for (unsigned s : spareSources) alDeleteSources(1, &s);
    for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
}

// A voice without a source is left alone, so releasing twice does no harm. Detaching the buffer
// allows it to be deleted later.
void OpenAlAudioDevice::Release(Voice& voice) {
    if (!voice.source) return;
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    spareSources.push_back(voice.source);
    voice.source = 0;
}

void OpenAlAudioDevice::Collect() {
    for (auto it = voices.begin(); it != voices.end();) {
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        // A voice also goes when its clip no longer exists. Paused voices stay, since they may be
        // resumed.
        if (!it->second.clip || state == AL_STOPPED) {
            Release(it->second);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (!it->second.clip) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned OpenAlAudioDevice::BufferFor(const platform::AudioClip& clip) {
    auto it = buffers.find(&clip);
    // The key is an address, which a new clip may take over from a destroyed one. The stored
    // reference tells them apart, and a stale buffer is replaced.
    if (it != buffers.end() && it->second.clip.get() == &clip) return it->second.id;
    if (it != buffers.end()) {
        alDeleteBuffers(1, &it->second.id);
        buffers.erase(it);
    }
    const std::vector<std::int16_t> samples = clip.ToInt16();
    ALuint id = 0;
    // Clears any earlier error, so the check below concerns this upload alone.
    alGetError();
    alGenBuffers(1, &id);
    // OpenAL wants the size in bytes: 88200 sample values make 176400.
    alBufferData(id, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.frequency());
    // Nothing is cached on failure, so the next Play of this clip tries the upload again.
    if (alGetError() != AL_NO_ERROR) {
        platform::Log::Error("Cannot load sound '" + clip.name + "' into OpenAL");
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers[&clip] = Buffer{platform::Ref<const platform::AudioClip>(&clip), id};
    return id;
}

void OpenAlAudioDevice::Apply(const Voice& voice) const {
    alSourcef(voice.source, AL_GAIN, std::clamp(voice.settings.volume, 0.0f, 1.0f));
    alSourcei(voice.source, AL_LOOPING, voice.settings.loop ? AL_TRUE : AL_FALSE);
    // OpenAL accepts no pitch of 0 or below, so the source keeps its former one and the callers
    // pause it instead.
    if (voice.settings.pitch > 0) alSourcef(voice.source, AL_PITCH, voice.settings.pitch);
}

// Returns 0 when no voice was started: an empty clip, a failed upload, no source left, or a start
// beyond the end of a clip that does not loop.
platform::VoiceId OpenAlAudioDevice::Play(const platform::AudioClip& clip, const platform::VoiceSettings& settings,
                                          double startTime) {
    Collect();
    if (clip.samples() == 0) return 0;
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    // Spare sources keep their position settings, so those are made just once, when a source is
    // created.
    if (!spareSources.empty()) {
        source = spareSources.back();
        spareSources.pop_back();
    } else {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;  // every source is busy: this sound is skipped
        // The game's sounds are not placed in space.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
    }
    Voice voice{source, platform::Ref<const platform::AudioClip>(&clip), settings};
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(voice);
    const double length = clip.length();
    double offset = std::max(0.0, startTime);
    // For a clip of 2 seconds started at 5, a loop begins at 1 second, while a single play is
    // already over and its source goes back to the spares.
    if (offset >= length) {
        if (!settings.loop) {
            alSourcei(source, AL_BUFFER, 0);
            spareSources.push_back(source);
            return 0;
        }
        offset = std::fmod(offset, length);
    }
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(source);
    // Pitch 0 or below holds the voice still where it is.
    if (settings.pitch <= 0) alSourcePause(source);
    const platform::VoiceId id = nextId++;
    voices.emplace(id, voice);
    return id;
}

void OpenAlAudioDevice::Stop(platform::VoiceId id) {
    auto it = voices.find(id);
    // The id may belong to a voice already swept up, so an unknown one is ignored.
    if (it == voices.end()) return;
    Release(it->second);
    voices.erase(it);
}

void OpenAlAudioDevice::Update(platform::VoiceId id, const platform::VoiceSettings& settings) {
    auto it = voices.find(id);
    if (it == voices.end()) return;
    Voice& voice = it->second;
    // Read before the settings are overwritten, because only a change between held and moving may
    // pause or play: calling alSourcePlay on a playing source would restart it from the beginning.
    const bool wasHeld = voice.settings.pitch <= 0;
    voice.settings = settings;
    Apply(voice);
    if (settings.pitch <= 0 && !wasHeld) alSourcePause(voice.source);
    if (settings.pitch > 0 && wasHeld) alSourcePlay(voice.source);
}

void OpenAlAudioDevice::Seek(platform::VoiceId id, double seconds) {
    auto it = voices.find(id);
    if (it == voices.end() || !it->second.clip) return;
    const double length = it->second.clip->length();
    double offset = std::max(0.0, seconds);
    if (offset >= length) {
        if (!it->second.settings.loop) {
            // Stop erases the entry this iterator points to, so it must not be used afterwards.
            Stop(id);
            return;
        }
        offset = std::fmod(offset, length);
    }
    alSourcef(it->second.source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
}

bool OpenAlAudioDevice::IsPlaying(platform::VoiceId id) const {
    auto it = voices.find(id);
    if (it == voices.end() || !it->second.clip) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // A paused voice counts as playing, so a sound held at pitch 0 is not taken for finished.
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenAlAudioDevice::Position(platform::VoiceId id) const {
    // This check also guarantees that the id exists for the lookup below.
    if (!IsPlaying(id)) return 0;
    ALfloat seconds = 0;
    alGetSourcef(voices.at(id).source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

}  // namespace frontend
