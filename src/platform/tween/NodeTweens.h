#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"

namespace platform {

class Node;

/// Tweens of a node's transform. Each has the node as its target: it dies silently
/// with the node, and Tweens::Kill(node) ends it. Rotations take the short way to
/// the target orientation; Euler targets are degrees (see platform/math/Rotation.h).
class NodeTweens {
public:
    static Tween LocalMove(Node& node, const glm::vec3& to, float duration);
    /// World position.
    static Tween Move(Node& node, const glm::vec3& to, float duration);
    static Tween LocalRotate(Node& node, const glm::vec3& eulerDegrees, float duration);
    static Tween LocalRotate(Node& node, const glm::quat& to, float duration);
    /// World rotation.
    static Tween Rotate(Node& node, const glm::vec3& eulerDegrees, float duration);
    static Tween Rotate(Node& node, const glm::quat& to, float duration);
    /// The same scale on all three axes.
    static Tween LocalScale(Node& node, float to, float duration);
    static Tween LocalScale(Node& node, const glm::vec3& to, float duration);

    // Punches swing from the start value towards `punch` and back, ringing down to
    // rest at the start value. `vibrato` is swings per second (at least one out and
    // back); `elasticity` (0 to 1) is how far each swing goes past the start on the
    // way back.
    static Tween PunchPosition(Node& node, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Node& node, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    /// `punch` in Euler degrees, applied on top of the start local rotation.
    static Tween PunchRotation(Node& node, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);

    // Shakes jitter around the start value and end on it. Each axis swings up to
    // its `strength` (0 leaves the axis still); `vibrato` is swings per second;
    // `randomness` (0 to 180 degrees) is how far each swing may turn from the exact
    // reversal of the previous one (0: a steady vibration); `fadeOut` makes the
    // swings shrink towards the end. Draws from platform::Random when it starts.
    static Tween ShakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Node& node, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    /// `strength` in Euler degrees, applied on top of the start local rotation.
    static Tween ShakeRotation(Node& node, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeRotation(Node& node, float duration, float strength = 90, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Node& node, float duration, const glm::vec3& strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Node& node, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
};

}  // namespace platform
