/*
 * Draws random numbers, points and identifiers from one process-wide state of four words.
 * InitState fills the state from a seed, NextBits advances it, and the other draws are built on
 * NextBits, so their order and number decide what comes next. GetState and SetState copy the state
 * out and back to replay a sequence. Nothing here locks the state.
 */
#include "platform/core/Random.h"

#include <cstdio>

#include "platform/core/Statics.h"

namespace platform {

namespace {

constexpr std::uint64_t defaultSeed = 0x5eed;
std::uint64_t state[4];

// Advances the caller's `x` as a counter and returns a scrambled copy, so repeated calls give
// different words even for seeds such as 0 and 1.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Seeder {
    // Seeds during static initialisation, so draws work without an explicit InitState.
    Seeder() { Random::InitState(defaultSeed); }
} seeder;

StaticReset reset([] { Random::InitState(defaultSeed); });

}  // namespace

Random::State Random::GetState() {
    State saved;
    for (int i = 0; i < 4; ++i) saved.words[i] = state[i];
    return saved;
}

void Random::SetState(const State& saved) {
    for (int i = 0; i < 4; ++i) state[i] = saved.words[i];
}

void Random::InitState(std::uint64_t seed) {
    for (auto& s : state) s = SplitMix(seed);
}

std::uint64_t Random::NextBits() {
    // Taken from the old state, before the steps below change it; their order is part of the
    // generator, and altering it changes every seeded sequence.
    const std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

float Random::value() {
    // 24 bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    if (max < min) return min;
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits first, since max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // Bits at or above the largest usable multiple of span are drawn again, so one call may
    // consume several draws.
    std::uint64_t bits;
    do {
        bits = NextBits();
    } while (bits >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(bits % span));
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        const float x = value() * 2 - 1;
        const float y = value() * 2 - 1;
        // Corners of the square are thrown away rather than scaled in, which would crowd points
        // there; the number of draws therefore varies.
        if (x * x + y * y <= 1) return {x, y};
    }
}

Guid Random::NewGuid() {
    Guid g{NextBits(), NextBits()};
    // Version 4 and variant bits, as any 128-bit random identifier carries.
    g.high = (g.high & ~0xf000ull) | 0x4000ull;
    g.low = (g.low & ~(3ull << 62)) | (2ull << 62);
    return g;
}

std::string Guid::ToString() const {
    char buf[40];
    // 32 digits, 4 hyphens and the terminator take 37 of the 40 bytes.
    std::snprintf(buf, sizeof buf, "%08llx-%04llx-%04llx-%04llx-%012llx", (unsigned long long)(high >> 32),
                  (unsigned long long)((high >> 16) & 0xffff), (unsigned long long)(high & 0xffff),
                  (unsigned long long)(low >> 48), (unsigned long long)(low & 0xffffffffffffull));
    return buf;
}

}  // namespace platform
