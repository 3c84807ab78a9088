#pragma once

#include <array>

namespace frontend {

/// Chooses the share of the surface's resolution the 3D scene is drawn at, so that
/// frames keep to their budget. It watches the time between drawn frames in windows
/// of `window` frames and takes each window's median (a single stall moves nothing):
/// - slower than `slowAbove` × budget: the scale drops at once, by the square root of
///   budget over the median (pixels cost as the square of the scale), at most by
///   `largestDrop` in one step, never below the floor;
/// - within `calmBelow` × budget: after `wait` calm windows in a row the scale rises
///   by `raiseStep`, up to 1;
/// - between the two: the scale holds (the band between the thresholds is the
///   hysteresis), and the calm count starts again.
/// A drop in the first window after a rise means the rise overshot: the wait before
/// the next rise doubles (up to `longestWait`), so a scene at its limit stops probing
/// often; a drop at any other time sets the wait back to `shortestWait`.
class SceneResolutionPolicy {
public:
    struct Settings {
        double budget = 1.0 / 60.0;  ///< seconds per frame aimed at
        double slowAbove = 1.2;
        double calmBelow = 1.1;
        float raiseStep = 1.1f;
        float largestDrop = 0.75f;
        int shortestWait = 4;  ///< calm windows before a rise
        int longestWait = 32;
    };
    static constexpr int window = 30;

    SceneResolutionPolicy() = default;
    explicit SceneResolutionPolicy(Settings tuning) : settings(tuning) {}

    /// The lowest scale still readable for a play area `boxHeight` pixels tall: at
    /// least `readableHeight` scene pixels across its height, and never above 1.
    static float ReadableFloor(int boxHeight);
    static constexpr int readableHeight = 640;

    void SetFloor(float value);
    float floor() const { return lowest; }
    /// Scene pixels per surface pixel, from the floor to 1.
    float scale() const { return current; }
    int wait() const { return calmNeeded; }

    /// One drawn frame took `seconds` (from the last frame's start to this one's).
    /// Returns true when the scale changed.
    bool Observe(double seconds);

private:
    bool Decide(double median);

    Settings settings;
    float current = 1.0f;
    float lowest = 1.0f;
    std::array<double, window> times{};
    int filled = 0;
    int calm = 0;
    int calmNeeded = Settings{}.shortestWait;
    /// Windows since the last rise; large when there was none lately.
    int sinceRise = 1 << 20;
};

}  // namespace frontend
