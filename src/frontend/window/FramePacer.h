#pragma once

#include <chrono>

namespace frontend {

/// Measures real frame time and holds each frame to the target frame rate
/// (Application::targetFrameRate; vsync alone does not pace where there is no
/// real display, as under Xvfb).
class FramePacer {
public:
    FramePacer();
    /// Sleeps until the frame's time slot has passed, then returns the real time
    /// since the previous call, at most Time::maximumDeltaTime.
    float Pace();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last;
    Clock::time_point next;
};

}  // namespace frontend
