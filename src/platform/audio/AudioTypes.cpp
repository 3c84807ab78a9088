/*
 * Registers the audio types with the content system: how a .wav file becomes a clip, and which
 * fields of a source can be set from content.
 */
#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"

namespace platform {

void RegisterAudioTypes(TypeRegistry& r) {
    r.Name<AudioClip>("AudioClip");
    r.FileAsset(".wav", [](const std::string& bytes, std::string& error) -> std::shared_ptr<Asset> {
        // WavFile logs its fault; here it becomes the one error line of the file
        // that referenced the sound.
        std::string fault;
        // The sink refers to the local fault string, so the previous one must be back before this
        // function returns. Only the first error is kept.
        Log::Sink previous = Log::SetSink([&fault](const LogEntry& entry) {
            if (entry.level == LogLevel::Error && fault.empty()) fault = entry.message;
        });
        auto clip = WavFile::Parse(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "");
        Log::SetSink(std::move(previous));
        if (!clip) {
            // A message that begins with this prefix is cut down to the bare fault; any other
            // passes through whole.
            const std::string prefix = "Cannot read sound : ";
            error = fault.compare(0, prefix.size(), prefix) == 0 ? fault.substr(prefix.size()) : fault;
            return nullptr;
        }
        return std::shared_ptr<AudioClip>(std::move(clip));
    });
    r.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace platform
