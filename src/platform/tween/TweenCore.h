#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {

/// How a looping tween starts its next loop: from the start again, or by playing
/// the last loop backwards (ping-pong).
enum class LoopType { Restart, Yoyo };

namespace detail {

/// The state and timeline of one tween, sequence or delayed call. Handles (Tween,
/// Sequence) and the manager share it; game code never touches it directly.
///
/// Time model: after its start delay a tween's position runs from 0 to
/// duration × loops. `Forward` moves it on and fires callbacks; the silent moves
/// (`SetPositionSilently`, `RewindToStart`) are how a sequence scrubs its items.
class TweenCore {
public:
    explicit TweenCore(Ease defaultEase);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings -----------------------------------------------------------------
    double duration = 0;  ///< seconds of one loop
    float delay = 0;      ///< seconds before the first loop starts
    int loops = 1;        ///< -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease;
    float easeOvershoot = -1;  ///< negative: the curve's default
    float easePeriod = 0;      ///< 0: the curve's default
    bool unscaled = false;     ///< advanced by the real delta, not the game delta
    bool autoKill = true;
    std::function<void()> onComplete, onStepComplete, onUpdate;
    Ref<Object> target;
    int targetId = 0;  ///< instance id of the target, kept for matching after it is gone
    int idObject = 0;  ///< instance id of an object id, 0 when none
    std::string idString;
    bool hasStringId = false;

    // State --------------------------------------------------------------------
    bool active = true;    ///< false once killed
    bool playing = true;   ///< false while paused
    bool complete = false;
    bool delayDone = false;
    bool startupDone = false;  ///< start values captured
    bool atStart = true;       ///< showing the start values after a rewind (or never moved)
    TweenCore* parent = nullptr;  ///< the sequence that drives it
    int startFrame = 0;           ///< frame of creation or restart; not advanced in that frame
    double elapsedDelay = 0;
    double fullPosition = 0;  ///< seconds since the delay ended, loops included
    int completedLoops = 0;
    /// Bumped by every jump (restart, complete, kill, scrub) so that a timeline walk
    /// interrupted by a callback knows to stop.
    unsigned generation = 0;

    /// duration × loops; infinite when endless.
    double TotalDuration() const;
    bool TargetGone() const { return target.IsDestroyed(); }
    /// Kills the tween when its target is gone (every move checks: the setters
    /// would reach a destroyed object); true when it did.
    bool DiesWithTarget();
    bool MatchesObject(int instanceId) const {
        return instanceId != 0 && (targetId == instanceId || idObject == instanceId);
    }
    float Eased(double fraction) const;
    virtual bool IsSequence() const { return false; }

    /// One frame of the tween's own clock (top-level tweens only).
    void Advance(double dt);
    /// Moves forward to `to` (seconds since the delay), firing callbacks on the way.
    void Forward(double to);
    /// Jumps to `to` without callbacks, capturing start values first if needed.
    void SetPositionSilently(double to);
    /// Shows the captured start values again (nothing when never started).
    void RewindToStart();

    void Restart(bool includeDelay);
    /// Jumps to the end, firing the callbacks on the way; no effect on endless tweens.
    void Complete();
    /// Ends it at once: no final value, no callbacks. Sequences take their items along.
    void Kill();

protected:
    /// Captures start values; called once, when the tween first moves.
    virtual void Startup() {}
    /// Shows the tween at `fraction` (0 to 1) of the current loop's timeline, after
    /// ping-pong reversal and before easing. `fire` is false while scrubbing.
    virtual void Render(double fraction, bool fire) = 0;
    virtual void RenderStart() { Render(0, false); }
    /// Runs at the end of every loop, before OnStepComplete.
    virtual void OnLoopEnd() {}
    /// Runs before every loop after the first.
    virtual void OnLoopStart() {}
    virtual void OnKilled() {}
    /// False when a callback killed, restarted or moved the tween meanwhile.
    bool StillOn(unsigned gen) const { return active && generation == gen; }
};

/// Positions closer than this (seconds) count as equal, so that frames of a float
/// delta land on the times they were meant to hit.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace detail
}  // namespace platform
