/*
 * Keeps a state name and the seconds played, and derives the pose from them. Play and Start pose
 * at once, so the tree does not wait for the next Update.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

const Animator::State* Animator::FindState(std::string_view state) const {
    // With duplicate names the first wins. The pointer leads into the vector, so changing states
    // can invalidate it.
    for (const auto& s : states)
        if (s.name == state) return &s;
    return nullptr;
}

float Animator::normalizedTime() const {
    const State* s = FindState(current);
    if (!s || s->Length() <= 0.0f) return 0.0f;
    const float t = elapsed / s->Length();
    if (!s->loop) return std::clamp(t, 0.0f, 1.0f);
    // At 2.5 s of a 2 s loop, t is 1.25 and wraps to 0.25.
    const float wrapped = t - std::floor(t);
    return wrapped;
}

void Animator::Play(std::string_view state, float normalizedStart) {
    const State* s = FindState(state);
    if (!s) {
        Log::Error("Animator.Play: no state called '" + std::string(state) + "'", this);
        return;
    }
    current = s->name;
    elapsed = std::clamp(normalizedStart, 0.0f, 1.0f) * s->Length();
    Pose();
}

void Animator::Pose() {
    const State* s = FindState(current);
    if (s && s->clip) s->clip->Sample(node(), normalizedTime() * s->Length());
}

void Animator::Start() {
    // A state chosen by an earlier Play is kept.
    if (!current.empty() || states.empty()) return;
    const State* s = defaultState.empty() ? &states.front() : FindState(defaultState);
    if (!s) {
        Log::Error("Animator: default state '" + defaultState + "' is not among its states", this);
        return;
    }
    current = s->name;
    elapsed = 0.0f;
    Pose();
}

void Animator::Update() {
    if (current.empty()) return;
    elapsed += Time::deltaTime() * speed;
    // A negative speed plays backwards and stops at the start.
    if (elapsed < 0.0f) elapsed = 0.0f;
    Pose();
}

}  // namespace platform
