/*
 * SlowMotion sets the shared pace and the wall time left; Stretch scales each wall delta by
 * factor() and spends that time.
 */
#include "platform/core/PresentationPace.h"

#include <algorithm>

#include "platform/core/Statics.h"

namespace platform {

namespace {
StaticReset reset([] { PresentationPace::Reset(); });
}

void PresentationPace::SlowMotion(float factor, float wallSeconds) {
    factor = std::clamp(factor, 0.05f, 1.0f);
    if (factor >= 1 || wallSeconds <= 0) return;
    if (remaining > 0 && slowest <= factor && remaining >= wallSeconds) return;
    // Overlapping requests merge: 0.5 for 1 s, asked while 0.2 has 0.4 s left, gives 0.2 for 1 s.
    slowest = remaining > 0 ? std::min(slowest, factor) : factor;
    remaining = std::max(remaining, static_cast<double>(wallSeconds));
    length = remaining;
}

float PresentationPace::factor() {
    if (remaining <= 0) return 1;
    // Held for the first two thirds, then eased back to full pace.
    const double easeTime = length / 3;
    // With a length of 3 the ease fills the last second: at 0.5 s left, a slowest of 0.5 has risen
    // to 0.75.
    if (remaining >= easeTime || easeTime <= 0) return slowest;
    const float t = static_cast<float>(1.0 - remaining / easeTime);
    return slowest + (1.0f - slowest) * t * t * (3.0f - 2.0f * t);
}

double PresentationPace::Stretch(double wallDelta) {
    if (wallDelta <= 0) return 0;
    if (remaining <= 0) return wallDelta;
    const double game = wallDelta * factor();
    remaining -= wallDelta;
    return game;
}

void PresentationPace::Reset() {
    slowest = 1;
    remaining = 0;
    length = 0;
}

}  // namespace platform
