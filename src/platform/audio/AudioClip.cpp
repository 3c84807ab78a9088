/*
 * Builds clips from interleaved sample vectors and reads them back as floats or 16-bit integers.
 * Both factories run the same check first, then move the samples into the vector that matches the
 * format and leave the other empty. The readers choose their vector by that format, so format,
 * channel count, frame count and vector size must stay in agreement.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace platform {

// The channel test has to come first, because later branches divide by the channel count. The last
// limit keeps the frame count within an int for the factories' cast.
bool AudioClip::Valid(const std::string& name, int channels, int sampleRate, std::size_t count) {
    std::string fault;
    if (channels != 1 && channels != 2)
        fault = std::to_string(channels) + " channels (only mono or stereo)";
    else if (sampleRate <= 0)
        fault = "sample rate " + std::to_string(sampleRate);
    else if (count % static_cast<std::size_t>(channels) != 0)
        fault = std::to_string(count) + " samples do not make whole stereo frames";
    else if (count / static_cast<std::size_t>(channels) > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        fault = "too many samples";
    if (fault.empty()) return true;
    Log::Error("Audio clip " + name + " refused: " + fault);
    return false;
}

std::unique_ptr<AudioClip> AudioClip::FromInt16(std::string name, int channels, int sampleRate,
                                                std::vector<std::int16_t> interleaved) {
    if (!Valid(name, channels, sampleRate, interleaved.size())) return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->sampleFormat = SampleFormat::Int16;
    clip->channelCount = channels;
    clip->rate = sampleRate;
    // Valid has ruled out a remainder: 88200 stereo samples give 44100 frames.
    clip->frameCount = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels));
    clip->pcm16 = std::move(interleaved);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromFloat(std::string name, int channels, int sampleRate,
                                                std::vector<float> interleaved) {
    if (!Valid(name, channels, sampleRate, interleaved.size())) return nullptr;
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->sampleFormat = SampleFormat::Float32;
    clip->channelCount = channels;
    clip->rate = sampleRate;
    clip->frameCount = static_cast<int>(interleaved.size() / static_cast<std::size_t>(channels));
    clip->pcmFloat = std::move(interleaved);
    return clip;
}

float AudioClip::Sample(int frame, int channel) const {
    // Positions outside the clip read as silence.
    if (frame < 0 || frame >= frameCount || channel < 0 || channel >= channelCount) return 0.0f;
    // In a stereo clip, frame 3 of channel 1 is at 3 * 2 + 1 = 7.
    const std::size_t index = static_cast<std::size_t>(frame) * static_cast<std::size_t>(channelCount) +
                              static_cast<std::size_t>(channel);
    if (sampleFormat == SampleFormat::Float32) return pcmFloat[index];
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just below 1.
    return static_cast<float>(pcm16[index]) / 32768.0f;
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    if (sampleFormat == SampleFormat::Int16) return pcm16;
    std::vector<std::int16_t> out(pcmFloat.size());
    for (std::size_t i = 0; i < pcmFloat.size(); ++i) {
        float v = pcmFloat[i];
        if (!(v > -1.0f)) v = -1.0f;  // also catches NaN
        if (v > 1.0f) v = 1.0f;
        // Scaling by 32767 keeps 1.0 within 16 bits; 0.5 gives 16383.5, which rounds to 16384.
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

}  // namespace platform
