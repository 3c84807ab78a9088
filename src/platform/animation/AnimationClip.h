#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Asset.h"

namespace platform {

class Node;

/// A clip of node-property curves, made as content and played by an Animator: each
/// curve moves one property of one node of the animator's tree through its keys.
class AnimationClip : public Asset {
public:
    /// What a curve animates. Position is the local position (a UI node's anchored
    /// position follows it), Rotation local Euler degrees, Scale the local scale,
    /// Alpha (the key's x) the node's CanvasGroup, or without one its Graphic.
    enum class Property { Position, Rotation, Scale, Alpha };

    struct Key {
        float time = 0;  ///< seconds from the clip's start
        glm::vec3 value{0};
    };

    struct Curve {
        /// The node, by a path of child names from the animator's node ('/'-separated);
        /// empty for the animator's node itself.
        std::string path;
        Property property = Property::Position;
        /// In time order; values between two keys are interpolated in a straight line,
        /// before the first and after the last they hold.
        std::vector<Key> keys;

        glm::vec3 Evaluate(float time) const;
    };

    /// Seconds at speed 1; the Animator wraps looping states at this length.
    float length = 1;
    std::vector<Curve> curves;

    /// Poses the nodes under `root` as they are `time` seconds into the clip. A curve
    /// whose node is missing is skipped.
    void Sample(Node& root, float time) const;
    /// Empty when the clip is sound; otherwise what is wrong (for content loading).
    std::string Validate() const;
};

}  // namespace platform
