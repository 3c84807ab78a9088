#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/tween/TweenCore.h"

namespace platform {

namespace detail {
// Out-of-line parts of the handle operations (logging and control), shared by
// every handle type.
void SetEaseByName(TweenCore& core, std::string_view name);
void SetDelay(TweenCore& core, float seconds);
void SetLoops(TweenCore& core, int loops, LoopType type);
void SetTarget(TweenCore& core, const Object* target);
void SetId(TweenCore& core, const Object* id);
bool CheckControllable(const TweenCore& core, const char* operation);
void CompleteAndMaybeKill(TweenCore& core);
void KillHandle(TweenCore& core, bool complete);
}  // namespace detail

/// The operations every tween handle offers, in fluent style: each setter returns
/// the handle, so `NodeTweens::LocalScale(node, 1, 0.3f).SetEase(Ease::OutBack).SetDelay(1)`.
/// A handle is a shared reference to the tween: copies control the same tween,
/// and the handle stays safe to use after the tween has ended (it then reads as
/// inactive and every operation does nothing). An empty handle does nothing too.
template <class Self>
class TweenApi {
public:
    Self& SetEase(Ease value) {
        if (core) core->ease = value;
        return self();
    }
    /// With the overshoot of the back curves or the amplitude of the elastic ones,
    /// and the elastic period (a fraction of the duration; 0 for the usual one).
    Self& SetEase(Ease value, float overshootOrAmplitude, float period = 0) {
        if (core) {
            core->ease = value;
            core->easeOvershoot = overshootOrAmplitude;
            core->easePeriod = period;
        }
        return self();
    }
    /// By standard curve name ("InOutSine"); an unknown name is logged and ignored.
    Self& SetEase(std::string_view name) {
        if (core) detail::SetEaseByName(*core, name);
        return self();
    }
    /// Seconds before the first loop; no effect once the delay is over. Inside a
    /// sequence the delay shifts the tween's place instead (set it before adding).
    Self& SetDelay(float seconds) {
        if (core) detail::SetDelay(*core, seconds);
        return self();
    }
    /// `loops` -1 loops without end; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (core) detail::SetLoops(*core, loops, type);
        return self();
    }
    /// True: advanced by real time, unaffected by Time::timeScale. Ignored inside a sequence.
    Self& SetUpdate(bool unscaledTime) {
        if (core) core->unscaled = unscaledTime;
        return self();
    }
    /// False keeps a finished tween alive (paused at its end) so that it can be restarted.
    Self& SetAutoKill(bool value) {
        if (core) core->autoKill = value;
        return self();
    }
    /// The object animated; the tween dies silently when it is destroyed, and
    /// Tweens::Kill(object) ends it.
    Self& SetTarget(const Object& value) { return SetTarget(&value); }
    Self& SetTarget(const Object* value) {
        if (core) detail::SetTarget(*core, value);
        return self();
    }
    /// An identifier for Tweens::Kill: an object (compared by identity) or a string.
    Self& SetId(const Object& value) {
        if (core) detail::SetId(*core, &value);
        return self();
    }
    Self& SetId(std::string value) {
        if (core) {
            core->idString = std::move(value);
            core->hasStringId = true;
        }
        return self();
    }

    /// Called once when the last loop ends (not when killed).
    Self& OnComplete(std::function<void()> callback) {
        if (core) core->onComplete = std::move(callback);
        return self();
    }
    /// Called at the end of every loop.
    Self& OnStepComplete(std::function<void()> callback) {
        if (core) core->onStepComplete = std::move(callback);
        return self();
    }
    /// Called every time the tween has moved.
    Self& OnUpdate(std::function<void()> callback) {
        if (core) core->onUpdate = std::move(callback);
        return self();
    }

    Self& Pause() {
        if (core && detail::CheckControllable(*core, "Pause")) core->playing = false;
        return self();
    }
    Self& Play() {
        if (core && detail::CheckControllable(*core, "Play") && core->active && !core->complete)
            core->playing = true;
        return self();
    }
    /// Back to the captured start values (a sequence rewinds its items) and plays
    /// again from the next frame; also works on a finished tween that is not auto-killed.
    Self& Restart(bool includeDelay = true) {
        if (core && detail::CheckControllable(*core, "Restart")) core->Restart(includeDelay);
        return self();
    }
    /// Jumps to the end and fires the callbacks on the way (no effect when endless).
    Self& Complete() {
        if (core && detail::CheckControllable(*core, "Complete")) detail::CompleteAndMaybeKill(*core);
        return self();
    }
    /// Ends the tween where it stands, with no callbacks; with `complete` it first
    /// jumps to the end as Complete() does.
    void Kill(bool complete = false) {
        if (core) detail::KillHandle(*core, complete);
    }

    /// Not killed (finished tweens that are auto-killed are no longer active).
    bool IsActive() const { return core && core->active; }
    /// Active, not paused and not finished.
    bool IsPlaying() const { return core && core->active && core->playing && !core->complete; }
    bool IsComplete() const { return core && core->complete; }
    /// Seconds of one loop, or of every loop (infinite when endless); no delay.
    double Duration(bool includeLoops = true) const {
        if (!core) return 0;
        return includeLoops ? core->TotalDuration() : core->duration;
    }
    /// Seconds played since the delay ended, loops included or within the current loop.
    double Elapsed(bool includeLoops = true) const {
        if (!core) return 0;
        if (includeLoops) return core->fullPosition;
        return core->complete ? core->duration : core->fullPosition - core->completedLoops * core->duration;
    }
    int CompletedLoops() const { return core ? core->completedLoops : 0; }

    explicit operator bool() const { return IsActive(); }
    /// Lets go of the tween (it keeps running).
    void Reset() { core.reset(); }
    template <class Other>
    bool operator==(const TweenApi<Other>& other) const {
        return core == other.SharedCore();
    }
    const std::shared_ptr<detail::TweenCore>& SharedCore() const { return core; }

protected:
    TweenApi() = default;
    explicit TweenApi(std::shared_ptr<detail::TweenCore> c) : core(std::move(c)) {}
    std::shared_ptr<detail::TweenCore> core;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace platform
