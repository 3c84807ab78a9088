/*
 * Moves one tween along its timeline and tells subclasses what to show through Render and the loop
 * hooks. Advance uses up the delay and hands the remaining time to Forward, which walks loop by
 * loop and fires callbacks; the silent moves compute the loop directly and fire none. Callbacks
 * may kill, restart or scrub the tween they come from, so jumps bump the generation and a walk
 * stops once its own number is out of date.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Time.h"

namespace platform::detail {

TweenCore::TweenCore(Ease defaultEase) : ease(defaultEase), startFrame(Time::frameCount()) {}

TweenCore::~TweenCore() = default;

double TweenCore::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * loops;
}

float TweenCore::Eased(double fraction) const {
    return EaseEvaluate(ease, static_cast<float>(fraction), easeOvershoot, easePeriod);
}

void TweenCore::Advance(double dt) {
    if (!delayDone) {
        elapsedDelay += dt;
        // Time beyond the delay carries over into the first loop: with a delay of 0.5, 0.48
        // elapsed and a dt of 0.05, Forward receives 0.03.
        if (elapsedDelay + kTimeEpsilon < delay) return;
        dt = std::max(0.0, elapsedDelay - delay);
        elapsedDelay = delay;
        delayDone = true;
    }
    Forward(fullPosition + dt);
}

bool TweenCore::DiesWithTarget() {
    if (!TargetGone()) return false;
    Kill();
    return true;
}

void TweenCore::Forward(double to) {
    if (DiesWithTarget()) return;
    const unsigned gen = generation;
    if (!startupDone) {
        startupDone = true;
        Startup();
        if (!StillOn(gen)) return;
    }
    atStart = false;
    const bool endless = loops < 0;
    const double total = TotalDuration();
    if (!endless && to >= total - kTimeEpsilon) to = total;
    // One turn per loop touched. With duration 1, three loops and a move from 0.9 to 2.3, loops 0
    // and 1 each render their end and fire OnStepComplete, then loop 2 renders 0.3.
    for (;;) {
        const double loopStart = completedLoops * duration;
        const bool backwards = loopType == LoopType::Yoyo && (completedLoops & 1);
        if (duration > 0 && to < loopStart + duration - kTimeEpsilon) {
            // A loop that ended within kTimeEpsilon leaves the position slightly ahead of the
            // requested time; without the max the fraction could turn negative.
            fullPosition = std::max(to, loopStart);
            const double f = (fullPosition - loopStart) / duration;
            Render(backwards ? 1 - f : f, true);
            if (StillOn(gen) && onUpdate) onUpdate();
            return;
        }
        // This loop ends within the move.
        Render(backwards ? 0 : 1, true);
        if (!StillOn(gen)) return;
        fullPosition = loopStart + duration;
        ++completedLoops;
        if (onUpdate) onUpdate();
        if (!StillOn(gen)) return;
        OnLoopEnd();
        if (!StillOn(gen)) return;
        if (onStepComplete) onStepComplete();
        if (!StillOn(gen)) return;
        if (!endless && completedLoops >= loops) {
            fullPosition = total;
            // Set before OnComplete runs, so that a Restart from the callback can clear it and
            // have that last.
            complete = true;
            if (onComplete) onComplete();
            return;
        }
        OnLoopStart();
        if (!StillOn(gen)) return;
        // Zero-length loops would never let the move end: one loop per move. A move
        // that lands on a loop's end shows that end, whatever the rounding.
        if (duration <= 0 || to <= fullPosition + kTimeEpsilon) return;
    }
}

void TweenCore::SetPositionSilently(double to) {
    if (DiesWithTarget()) return;
    // Stops a Forward walk that may be under way further up the call stack.
    ++generation;
    if (!startupDone) {
        startupDone = true;
        Startup();
    }
    atStart = false;
    const double total = TotalDuration();
    if (to < 0) to = 0;
    if (loops >= 0 && to >= total - kTimeEpsilon) {
        completedLoops = loops;
        fullPosition = total;
        complete = true;
        // A Yoyo tween with an even number of loops ends on its start values.
        const bool backwards = loopType == LoopType::Yoyo && ((loops - 1) & 1);
        Render(backwards ? 0 : 1, false);
        return;
    }
    complete = false;
    int loop = duration > 0 ? static_cast<int>(std::floor((to + kTimeEpsilon) / duration)) : 0;
    if (loops >= 0) loop = std::min(loop, loops - 1);
    completedLoops = loop;
    fullPosition = to;
    // With duration 2, Yoyo and a target of 2.5, the loop is 1 and f is 0.25, shown as 0.75
    // because loop 1 runs backwards.
    const double f = duration > 0 ? std::clamp((to - loop * duration) / duration, 0.0, 1.0) : 0.0;
    const bool backwards = loopType == LoopType::Yoyo && (loop & 1);
    Render(backwards ? 1 - f : f, false);
}

void TweenCore::RewindToStart() {
    if (DiesWithTarget()) return;
    ++generation;
    fullPosition = 0;
    completedLoops = 0;
    complete = false;
    if (startupDone && !atStart) RenderStart();
    atStart = true;
}

void TweenCore::Restart(bool includeDelay) {
    if (!active) return;
    RewindToStart();
    // The rewind kills the tween when its target is gone, and a dead tween must not be set playing
    // again.
    if (!active) return;
    playing = true;
    if (includeDelay) {
        elapsedDelay = 0;
        delayDone = false;
    } else {
        delayDone = true;
    }
    startFrame = Time::frameCount();
}

void TweenCore::Complete() {
    if (!active || complete || loops < 0) return;
    ++generation;
    delayDone = true;
    elapsedDelay = delay;
    Forward(TotalDuration());
}

void TweenCore::Kill() {
    if (!active) return;
    ++generation;
    // Cleared before OnKilled, so a Kill that comes back here from the hook returns at once.
    active = false;
    playing = false;
    OnKilled();
}

}  // namespace platform::detail
