#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

namespace platform {

/// A 128-bit random identifier.
struct Guid {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    auto operator<=>(const Guid&) const = default;
    /// 32 lower-case hex digits in the usual 8-4-4-4-12 grouping.
    std::string ToString() const;
};

/// The one seedable source of randomness (xoshiro256**). The same seed gives the
/// same draws on every platform: no standard-library distributions are used.
class Random {
public:
    /// The whole generator state: put back, it repeats the same draws.
    struct State {
        std::uint64_t words[4] = {0, 0, 0, 0};
    };

    static void InitState(std::uint64_t seed);
    static State GetState();
    static void SetState(const State& state);
    /// Uniform in [min, max], both ends included; min when max < min.
    static float Range(float min, float max);
    /// Uniform in [min, max), max excluded; min when max <= min.
    static int Range(int min, int max);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform in the unit disc.
    static glm::vec2 insideUnitCircle();
    static Guid NewGuid();
    static std::uint64_t NextBits();
};

}  // namespace platform
