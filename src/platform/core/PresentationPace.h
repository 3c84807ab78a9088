#pragma once

namespace platform {

/// Slow motion for the player's eyes only. The frame loops that follow the wall clock
/// (the window, the browser page) ask Stretch how much game to run for the wall time
/// that passed; during a slow motion they run less of it, so each frame they simulate
/// takes longer on the wall. A frame's own length (the delta the engine is given) is
/// never shortened and the time scale is never touched, so the game plays the same
/// frames it would play at full pace. Runs with a fixed frame time (headless: tests,
/// the checker, replays, the bot; screenshots) never ask, and are not slowed at all.
class PresentationPace {
public:
    /// For the next `wallSeconds` of wall time the game runs at `factor` (0.05 to 1) of
    /// its pace, coming back to full pace over the last third. A slower or longer one
    /// already running is kept.
    static void SlowMotion(float factor, float wallSeconds);
    /// The pace now: 1 at full pace.
    static float factor();
    static bool slowed() { return remaining > 0; }
    /// The game time `wallDelta` seconds of wall time are worth at the present pace;
    /// moves the slow motion on by them.
    static double Stretch(double wallDelta);
    static void Reset();

private:
    static inline float slowest = 1;
    static inline double remaining = 0;
    static inline double length = 0;
};

}  // namespace platform
