#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace platform {

/// How a clip stores its samples.
enum class SampleFormat { Int16, Float32 };

/// A sound: interleaved mono or stereo samples at a sample rate. Made in code
/// (AudioSynth) or read from a WAV file (WavFile); immutable once made.
class AudioClip : public Asset {
public:
    /// Null when the description is unusable (channels not 1 or 2, rate not positive,
    /// samples not a whole number of frames).
    static std::unique_ptr<AudioClip> FromInt16(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> interleaved);
    /// Float samples in [-1, 1]; values outside are kept and clipped on playback.
    static std::unique_ptr<AudioClip> FromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> interleaved);

    SampleFormat format() const { return sampleFormat; }
    int channels() const { return channelCount; }
    /// Samples per second per channel, in Hz.
    int frequency() const { return rate; }
    /// Sample frames (one sample per channel each).
    int samples() const { return frameCount; }
    /// Duration in seconds.
    float length() const { return rate > 0 ? static_cast<float>(frameCount) / static_cast<float>(rate) : 0.0f; }

    /// Interleaved samples; empty unless the clip has that format.
    const std::vector<std::int16_t>& int16Samples() const { return pcm16; }
    const std::vector<float>& floatSamples() const { return pcmFloat; }
    /// One sample as a float in [-1, 1] whatever the format.
    float Sample(int frame, int channel) const;
    /// Every sample as 16-bit PCM (floats clipped to [-1, 1] and rounded).
    std::vector<std::int16_t> ToInt16() const;

private:
    AudioClip() = default;
    static bool Valid(const std::string& name, int channels, int sampleRate, std::size_t count);

    SampleFormat sampleFormat = SampleFormat::Int16;
    int channelCount = 1;
    int rate = 0;
    int frameCount = 0;
    std::vector<std::int16_t> pcm16;
    std::vector<float> pcmFloat;
};

}  // namespace platform
