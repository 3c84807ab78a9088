/*
 * Holds the handle operations that need more than a plain assignment, shared by every handle type.
 * The handle templates have already ruled out an empty core, so each function takes a reference
 * and checks only the tween's own state. A tween with a parent gets its time from its sequence, so
 * timing changes and direct control are refused with a log entry.
 */
#include "platform/tween/TweenApi.h"

#include "platform/core/Log.h"

namespace platform::detail {

void SetEaseByName(TweenCore& core, std::string_view name) {
    if (auto ease = ParseEase(name)) {
        core.ease = *ease;
    } else {
        Log::Error("SetEase: unknown ease \"" + std::string(name) + "\"");
    }
}

void SetDelay(TweenCore& core, float seconds) {
    if (core.parent) {
        Log::Error("SetDelay: the tween is already inside a sequence");
        return;
    }
    core.delay = seconds > 0 ? seconds : 0;
}

void SetLoops(TweenCore& core, int loops, LoopType type) {
    if (core.parent) {
        Log::Error("SetLoops: the tween is already inside a sequence");
        return;
    }
    // Any negative count becomes -1 and 0 becomes 1, so later code can index the last loop as
    // loops - 1.
    core.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    core.loopType = type;
}

void SetTarget(TweenCore& core, const Object* target) {
    core.target.Reset(const_cast<Object*>(target));
    core.targetId = target ? target->GetInstanceID() : 0;
}

void SetId(TweenCore& core, const Object* id) { core.idObject = id ? id->GetInstanceID() : 0; }

bool CheckControllable(const TweenCore& core, const char* operation) {
    if (!core.parent) return true;
    // Its sequence owns its time.
    Log::Error(std::string(operation) + ": a tween inside a sequence is controlled by its sequence");
    return false;
}

void CompleteAndMaybeKill(TweenCore& core) {
    core.Complete();
    // Read after the callbacks have run: one that restarted the tween has cleared complete, and
    // the tween then lives on.
    if (core.active && core.complete && core.autoKill) core.Kill();
}

void KillHandle(TweenCore& core, bool complete) {
    if (complete && core.active) {
        if (core.parent) {
            // An endless item has no end to jump to and is killed where it stands.
            if (core.loops >= 0 && !core.complete) core.Forward(core.TotalDuration());
        } else {
            core.Complete();
        }
    }
    core.Kill();
}

}  // namespace platform::detail
