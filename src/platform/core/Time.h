#pragma once

namespace platform {

/// The frame clock. Game time follows `timeScale`; real (unscaled) time does not.
/// Read during a fixed step, `time` is the fixed step's time and `deltaTime` the
/// fixed step length.
class Time {
public:
    static float time() { return static_cast<float>(inFixedStep ? fixedTimeValue : timeValue); }
    static double timeAsDouble() { return inFixedStep ? fixedTimeValue : timeValue; }
    static float deltaTime() { return inFixedStep ? fixedDeltaTimeValue : deltaTimeValue; }
    static float unscaledTime() { return static_cast<float>(unscaledTimeValue); }
    static double unscaledTimeAsDouble() { return unscaledTimeValue; }
    static float unscaledDeltaTime() { return unscaledDeltaTimeValue; }
    static float fixedDeltaTime() { return fixedDeltaTimeValue; }
    static double fixedTime() { return fixedTimeValue; }
    static float timeScale() { return timeScaleValue; }
    static void setTimeScale(float scale) { timeScaleValue = scale < 0 ? 0 : scale; }
    static int frameCount() { return frameCountValue; }
    /// Game time not yet covered by fixed steps. Setting it back to a value seen
    /// earlier gives the fixed steps the same phase against the frames as then.
    static double fixedStepLag() { return timeValue - fixedTimeValue; }
    static void SetFixedStepLag(double lag) { fixedTimeValue = timeValue - lag; }
    /// The largest real frame delta a window run lets through (a long stall
    /// becomes one slow frame, not a burst of catch-up steps).
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    /// Advances the clock by one frame of `realDelta` seconds. Called by the engine.
    static void BeginFrame(float realDelta);
    /// True while another fixed step fits into the game time advanced so far; moves
    /// the fixed clock on by one step when it does. Called by the engine.
    static bool BeginFixedStep();
    static void EndFixedStep() { inFixedStep = false; }
    static void Reset();

private:
    static inline double timeValue = 0;
    static inline double unscaledTimeValue = 0;
    static inline double fixedTimeValue = 0;
    static inline float deltaTimeValue = 0;
    static inline float unscaledDeltaTimeValue = 0;
    static inline float fixedDeltaTimeValue = 0.02f;
    static inline float timeScaleValue = 1;
    static inline int frameCountValue = 0;
    static inline bool inFixedStep = false;
};

}  // namespace platform
