#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/animation/AnimationClip.h"

namespace platform {

/// Plays named states on its node's tree. It holds the playback position, and a
/// state with a clip poses the nodes of the tree from the clip at every advance.
/// Advances by game time × `speed` in Update while enabled.
class Animator : public Component {
public:
    struct State {
        std::string name;
        /// Clip length in seconds at speed 1 (a state with a clip takes the clip's).
        float length = 1.0f;
        bool loop = true;
        /// The curves to play; without one the state only keeps time.
        std::shared_ptr<AnimationClip> clip;

        float Length() const { return clip ? clip->length : length; }
    };

    std::vector<State> states;
    /// State entered when the animator first runs; empty means the first of `states`.
    std::string defaultState;
    /// Playback rate; 1 plays a clip in its own length, 2 in half of it.
    float speed = 1.0f;

    /// Name of the state playing; empty before any.
    const std::string& currentState() const { return current; }
    /// Seconds played in the current state (scaled by `speed`).
    float stateTime() const { return elapsed; }
    /// Position in the clip, 0 to 1 (looping states wrap; others hold at 1).
    float normalizedTime() const;
    /// Switches to `state` from its start, or from `normalizedStart` (0 to 1) of it.
    /// An unknown state name is refused with an error and changes nothing.
    void Play(std::string_view state, float normalizedStart = 0.0f);
    const State* FindState(std::string_view state) const;

    void Start() override;
    void Update() override;

private:
    /// Poses the tree from the current state's clip, if it has one.
    void Pose();

    std::string current;
    float elapsed = 0.0f;
};

}  // namespace platform
