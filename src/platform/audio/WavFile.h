#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

/// WAV files of 16-bit PCM, mono or stereo.
class WavFile {
public:
    /// Reads a clip named after the file. Null, with one error naming the file and
    /// what is wrong, when it cannot be read or is not 16-bit PCM mono/stereo.
    static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file);
    /// The same for bytes already in memory; `source` names them in the error.
    static std::unique_ptr<AudioClip> Parse(std::span<const std::uint8_t> bytes, const std::string& source);
    /// Writes `clip` as 16-bit PCM (float samples clipped and rounded). False, with
    /// an error logged, when the file cannot be written.
    static bool Save(const AudioClip& clip, const std::filesystem::path& file);
};

}  // namespace platform
