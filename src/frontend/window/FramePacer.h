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
    /// since the previous call, at most Time::maximumDeltaTime. In a slow motion
    /// (PresentationPace) the slot is longer and the time returned the game time it
    /// is worth, so frames keep their length and take longer on the wall.
    float Pace();

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last;
    Clock::time_point next;
};

}  // namespace frontend
