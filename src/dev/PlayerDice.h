#pragma once

#include <cstdint>

namespace dev {

/// The random draws of a simulated player, from a generator of its own: the game's
/// random source stays the game's, so a player's choice never shifts what spawns.
class PlayerDice {
public:
    explicit PlayerDice(std::uint64_t seed) : state(seed) {}

    /// Uniform in [0, 1). splitmix64: small, fast, and the same numbers on every machine.
    double Uniform() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
    /// Uniform in [low, high).
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    /// One of `count` (> 0), each as likely.
    std::size_t Pick(std::size_t count) {
        const std::size_t pick = static_cast<std::size_t>(Uniform() * static_cast<double>(count));
        return pick < count ? pick : count - 1;
    }

private:
    std::uint64_t state;
};

}  // namespace dev
