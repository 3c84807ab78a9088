#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Ref.h"

namespace frontend {

/// Plays clips on the sound card through OpenAL: one OpenAL source per voice,
/// one static buffer per clip (uploaded at its first play, freed once the clip is
/// destroyed). The game's sounds are short clips and loops, so static buffers
/// serve them all.
class OpenAlAudioDevice : public platform::AudioDevice {
public:
    /// The output device of that name (null: the default one), or null with `error`
    /// set when it does not open (a machine without a sound card).
    static std::shared_ptr<OpenAlAudioDevice> Open(std::string& error, const char* deviceName = nullptr);
    /// Opens the device and installs it with platform::Audio; where none opens, the
    /// platform's silent device stays, and the game plays on without sound and
    /// without an error. Returns whether a real device was installed.
    static bool Install(const char* deviceName = nullptr);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    platform::VoiceId Play(const platform::AudioClip& clip, const platform::VoiceSettings& settings,
                           double startTime = 0) override;
    void Stop(platform::VoiceId voice) override;
    void Update(platform::VoiceId voice, const platform::VoiceSettings& settings) override;
    void Seek(platform::VoiceId voice, double seconds) override;
    bool IsPlaying(platform::VoiceId voice) const override;
    double Position(platform::VoiceId voice) const override;

    /// Voices that still hold an OpenAL source.
    std::size_t voiceCount() const { return voices.size(); }

private:
    OpenAlAudioDevice() = default;
    struct Voice {
        unsigned source = 0;
        platform::Ref<const platform::AudioClip> clip;
        platform::VoiceSettings settings;
    };
    struct Buffer {
        platform::Ref<const platform::AudioClip> clip;
        unsigned id = 0;
    };
    /// Ends voices that have played out or lost their clip, and frees the buffers of destroyed clips.
    void Collect();
    unsigned BufferFor(const platform::AudioClip& clip);
    void Apply(const Voice& voice) const;
    void Release(Voice& voice);

    void* device = nullptr;
    void* context = nullptr;
    std::map<platform::VoiceId, Voice> voices;
    std::unordered_map<const platform::AudioClip*, Buffer> buffers;
    std::vector<unsigned> spareSources;
    platform::VoiceId nextId = 1;
};

}  // namespace frontend
