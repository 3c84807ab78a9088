/*
 * Renders mono sound by adding tones and noise into one growing float buffer, then copies it out
 * as a clip. Tone and Noise each claim their stretch through Span, add samples shaped by Gain to
 * what is already there, and return the synth so that calls chain. Sums are not limited while
 * mixing, and Normalize rescales only what is in the buffer when it is called. Build and BuildLoop
 * work on copies, so mixing can go on after either of them.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

AudioSynth::AudioSynth(int sampleRate) : rate(sampleRate > 0 ? sampleRate : 44100) {}

// Rounds both times to the nearest sample, with negatives taken as 0: at 44100 Hz, start 0.5 and
// seconds 0.1 give index 22050 and count 4410, so the buffer must hold 26460. It only grows,
// filled with zeros, so earlier parts keep their samples.
std::size_t AudioSynth::Span(float start, float seconds, std::size_t& count) {
    const double first = std::floor(std::max(0.0f, start) * static_cast<double>(rate) + 0.5);
    const double length = std::floor(std::max(0.0f, seconds) * static_cast<double>(rate) + 0.5);
    count = static_cast<std::size_t>(length);
    const auto begin = static_cast<std::size_t>(first);
    if (buffer.size() < begin + count) buffer.resize(begin + count, 0.0f);
    return begin;
}

float AudioSynth::Gain(const Envelope& e, float t, float seconds) const {
    float gain;
    if (e.attack > 0 && t < e.attack)
        gain = t / e.attack;
    else if (e.decay > 0 && t < e.attack + e.decay)
        gain = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    else
        gain = e.sustain;
    const float left = seconds - t;
    if (e.release > 0 && left < e.release) gain *= std::max(0.0f, left / e.release);
    return gain;
}

AudioSynth& AudioSynth::Tone(Waveform wave, float startHz, float endHz, float start, float seconds, float amplitude,
                             const Envelope& envelope, const Vibrato& vibrato) {
    std::size_t count = 0;
    const std::size_t begin = Span(start, seconds, count);
    const double dt = 1.0 / rate;
    // The glide raises a frequency ratio to a power, so both ends must be positive; otherwise
    // startHz is held throughout.
    const bool glide = startHz > 0 && endHz > 0 && startHz != endHz;
    double phase = 0;  // in cycles, kept in [0, 1)
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * dt;
        double value = 0;
        switch (wave) {
            case Waveform::Sine: value = std::sin(2.0 * std::numbers::pi * phase); break;
            case Waveform::Square: value = phase < 0.5 ? 1.0 : -1.0; break;
            case Waveform::Triangle: value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
            case Waveform::Sawtooth: value = 2.0 * phase - 1.0; break;
        }
        buffer[begin + i] +=
            static_cast<float>(value) * amplitude * Gain(envelope, static_cast<float>(t), seconds);
        // Equal times give equal ratios: 220 to 880 Hz passes 440 Hz halfway. The phase is summed
        // step by step because the frequency can change at each sample, and the sum keeps the wave
        // free of jumps.
        double hz = glide ? startHz * std::pow(static_cast<double>(endHz) / startHz, t / seconds) : startHz;
        if (vibrato.hz > 0 && vibrato.depth != 0)
            hz *= 1.0 + vibrato.depth * std::sin(2.0 * std::numbers::pi * vibrato.hz * t);
        phase += hz * dt;
        phase -= std::floor(phase);
    }
    return *this;
}

AudioSynth& AudioSynth::Noise(float start, float seconds, float amplitude, float cutoffHz, const Envelope& envelope,
                              std::uint32_t seed) {
    std::size_t count = 0;
    const std::size_t begin = Span(start, seconds, count);
    // The xorshift steps below would stay at 0 forever from a state of 0, so a zero seed is
    // swapped for a fixed one.
    std::uint32_t state = seed ? seed : 0x9e3779b9u;
    // One-pole low-pass; its output is quieter than white noise, so it is scaled back up.
    const double a = cutoffHz > 0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / rate) : 1.0;
    // The filter scales the power of white noise by a / (2 - a), and this root undoes that: a =
    // 0.1 gives about 4.4. The cap of 8 stops very low cutoffs from being boosted without limit.
    const double makeUp = cutoffHz > 0 ? std::min(8.0, std::sqrt((2.0 - a) / a)) : 1.0;
    double filtered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = static_cast<double>(state) / 2147483647.5 - 1.0;
        filtered += a * (white - filtered);
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        buffer[begin + i] += static_cast<float>(filtered * makeUp) * amplitude * Gain(envelope, t, seconds);
    }
    return *this;
}

AudioSynth& AudioSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : buffer) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty buffer is left alone, which avoids dividing by zero.
    if (loudest > 0)
        for (float& s : buffer) s *= peak / loudest;
    return *this;
}

std::unique_ptr<AudioClip> AudioSynth::Build(std::string name, float seconds) const {
    std::vector<float> samples = buffer;
    // A longer length pads with silence, a shorter one cuts.
    if (seconds > 0) samples.resize(static_cast<std::size_t>(std::floor(seconds * static_cast<double>(rate) + 0.5)), 0.0f);
    for (float& s : samples) s = std::fmax(-1.0f, std::fmin(1.0f, s));
    return AudioClip::FromFloat(std::move(name), 1, rate, std::move(samples));
}

std::unique_ptr<AudioClip> AudioSynth::BuildLoop(std::string name, float seconds) const {
    const auto length = static_cast<std::size_t>(std::floor(std::max(0.0f, seconds) * static_cast<double>(rate) + 0.5));
    // A length of 0 would make the modulo below divide by zero, so the whole mix is built unfolded
    // instead.
    if (length == 0) return Build(std::move(name));
    std::vector<float> samples(length, 0.0f);
    // With a loop of 4 samples, buffer sample 5 is added onto sample 1. Folding can push sums past
    // 1, so clipping has to come after it.
    for (std::size_t i = 0; i < buffer.size(); ++i) samples[i % length] += buffer[i];
    for (float& s : samples) s = std::fmax(-1.0f, std::fmin(1.0f, s));
    return AudioClip::FromFloat(std::move(name), 1, rate, std::move(samples));
}

}  // namespace platform
