#pragma once

#include <cstdint>

namespace platform {

/// A random source of its own, apart from the game's one (Random): for effects whose
/// draws must never shift the game's, so that replays stay as they are. SplitMix64:
/// small, fast and the same on every platform.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x9E3779B97F4A7C15ull) : state(seed) {}

    void Seed(std::uint64_t seed) { state = seed; }
    std::uint64_t NextBits() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    float value() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }
    /// Uniform in [min, max).
    float Range(float min, float max) { return min + (max - min) * value(); }

private:
    std::uint64_t state;
};

}  // namespace platform
