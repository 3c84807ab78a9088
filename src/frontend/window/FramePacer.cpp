/*
 * Sleeps through the rest of each frame's slot and measures the time between calls on a steady
 * clock; with a target of 0 or less it only measures.
 */
#include "frontend/window/FramePacer.h"

#include <algorithm>
#include <thread>

#include "platform/core/Time.h"
#include "platform/services/Application.h"

namespace frontend {

FramePacer::FramePacer() : last(Clock::now()), next(last) {}

float FramePacer::Pace() {
    const int fps = platform::Application::targetFrameRate();
    if (fps > 0) {
        const auto slot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Added to the planned time, not to the wake-up, so late wake-ups do not add up: at 50 fps
        // the slots stay 20 ms apart.
        next += slot;
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else if (now - next > slot) {
            next = now;  // far behind (a stall): start afresh rather than rush to catch up
        }
    }
    const auto now = Clock::now();
    const float delta = std::chrono::duration<float>(now - last).count();
    last = now;
    return std::min(delta, platform::Time::maximumDeltaTime);
}

}  // namespace frontend
