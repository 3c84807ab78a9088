#include "frontend/window/FramePacer.h"

#include <algorithm>
#include <thread>

#include "platform/core/PresentationPace.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"

namespace frontend {

FramePacer::FramePacer() : last(Clock::now()), next(last) {}

float FramePacer::Pace() {
    const int fps = platform::Application::targetFrameRate();
    if (fps > 0) {
        // In slow motion a frame's slot on the wall grows, its game length stays.
        const double pace = platform::PresentationPace::factor();
        const auto slot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps / pace));
        next += slot;
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else if (now - next > slot) {
            next = now;  // far behind (a stall): start afresh rather than rush to catch up
        }
    }
    const auto now = Clock::now();
    const double wall = std::chrono::duration<double>(now - last).count();
    last = now;
    const auto delta = static_cast<float>(platform::PresentationPace::Stretch(wall));
    return std::min(delta, platform::Time::maximumDeltaTime);
}

}  // namespace frontend
