/*
 * Turns frame times into a resolution scale. Observe fills a window of times, takes their median
 * and hands it to Decide, which lowers, raises or keeps the scale. Filling starts over after each
 * window, so windows never overlap and Observe can report a change only on a window's last frame.
 */
#include "frontend/gl/SceneResolutionPolicy.h"

#include <algorithm>
#include <cmath>

namespace frontend {

float SceneResolutionPolicy::ReadableFloor(int boxHeight) {
    if (boxHeight <= readableHeight) return 1.0f;
    return static_cast<float>(readableHeight) / static_cast<float>(boxHeight);
}

void SceneResolutionPolicy::SetFloor(float value) {
    lowest = std::clamp(value, 0.05f, 1.0f);
    // A raised floor lifts the scale at once; a lowered one leaves it for Decide to move.
    current = std::max(current, lowest);
}

bool SceneResolutionPolicy::Observe(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) return false;
    times[static_cast<std::size_t>(filled++)] = seconds;
    if (filled < window) return false;
    filled = 0;
    std::array<double, window> sorted = times;
    std::nth_element(sorted.begin(), sorted.begin() + window / 2, sorted.end());
    return Decide(sorted[window / 2]);
}

bool SceneResolutionPolicy::Decide(double median) {
    const float before = current;
    ++sinceRise;
    if (median > settings.budget * settings.slowAbove) {
        calm = 0;
        calmNeeded = sinceRise <= 1 ? std::min(settings.longestWait, calmNeeded * 2) : settings.shortestWait;
        // At twice the budget the factor is about 0.71, which the default largestDrop holds to
        // 0.75.
        const float factor = static_cast<float>(std::sqrt(settings.budget / median));
        current = std::max(lowest, current * std::max(settings.largestDrop, factor));
    } else if (median <= settings.budget * settings.calmBelow) {
        if (++calm >= calmNeeded && current < 1.0f) {
            current = std::min(1.0f, current * settings.raiseStep);
            calm = 0;
            sinceRise = 0;
        }
    } else {
        calm = 0;
    }
    return current != before;
}

}  // namespace frontend
