#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

enum class Waveform { Sine, Square, Triangle, Sawtooth };

/// Gain shape of one synthesised part, in seconds: a rise from 0 over `attack`, a fall
/// to `sustain` (a level, 0 to 1) over `decay`, and a fall to 0 over the last `release`
/// seconds of the part. The default only softens the ends against clicks.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
    /// No shaping at all: for parts of a loop, whose ends must meet.
    static Envelope Flat() { return Envelope{0, 0, 1, 0}; }
};

/// A periodic wobble of a tone's pitch: `depth` is the swing either way as a fraction
/// of the frequency (0.03 is about half a semitone), `hz` how often it swings.
struct Vibrato {
    float hz = 0;
    float depth = 0;
};

/// Builds mono sounds in code by mixing tones and noise into one buffer: engine hum,
/// brake squeal, jingles, coins. The same calls give the same samples on every platform.
class AudioSynth {
public:
    explicit AudioSynth(int sampleRate = 44100);

    /// Mixes in a tone starting at `start` s, lasting `seconds`, gliding from `startHz`
    /// to `endHz` (exponentially, as pitch is heard), peak `amplitude` (0 to 1).
    AudioSynth& Tone(Waveform wave, float startHz, float endHz, float start, float seconds, float amplitude,
                     const Envelope& envelope = {}, const Vibrato& vibrato = {});
    /// Mixes in noise; `cutoffHz` above 0 low-passes it into a rumble. The seed makes
    /// it repeatable without touching the game's random source.
    AudioSynth& Noise(float start, float seconds, float amplitude, float cutoffHz = 0, const Envelope& envelope = {},
                      std::uint32_t seed = 1);

    /// Scales everything mixed so far so that its loudest sample is `peak`: parts are
    /// mixed at the levels that sound right together, then the whole is set to a level.
    AudioSynth& Normalize(float peak);

    /// A clip of everything mixed so far, clipped to [-1, 1]. Its length is the end of
    /// the last part, or `seconds` when given (a loop of exact length; parts past it
    /// are cut).
    std::unique_ptr<AudioClip> Build(std::string name, float seconds = 0) const;
    /// A loop of exactly `seconds`: what rings on past the end is mixed back onto the
    /// start, so the last sample runs into the first as if the loop had played before.
    std::unique_ptr<AudioClip> BuildLoop(std::string name, float seconds) const;

    int sampleRate() const { return rate; }
    const std::vector<float>& mix() const { return buffer; }

private:
    /// Grows the buffer to hold [start, start + seconds) and returns the first index.
    std::size_t Span(float start, float seconds, std::size_t& count);
    float Gain(const Envelope& envelope, float t, float seconds) const;

    int rate;
    std::vector<float> buffer;
};

}  // namespace platform
