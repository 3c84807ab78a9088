/*
 * Builds tweens that drive a node's transform. Moves, rotations and scales are generic getter and
 * setter tweens, while punches and shakes run on a core of their own: at startup it records the
 * node's current values and lays out offset keys, then each render blends two neighbouring keys
 * and writes the start value plus the offset. Every factory ends up setting the node as the
 * tween's target, which the raw node pointers in the lambdas and the core rely on. Overloads
 * taking Euler angles or a single number convert it and forward.
 */
#include "platform/tween/NodeTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/trigonometric.hpp>

#include "platform/core/BlockPool.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/math/Rotation.h"
#include "platform/tween/Tweens.h"

namespace platform {

namespace {

enum class Property { LocalPosition, LocalScale, LocalRotation };

/// Punches and shakes: a path of offsets from the start value through evenly
/// spaced keys, the first and last of which are zero.
class OffsetPathCore final : public detail::TweenCore {
public:
    // Settings for both kinds of path: punches read the elasticity, shakes the randomness and the
    // fade, and both read the amount and vibrato.
    struct Shape {
        bool shake = false;
        glm::vec3 amount{0};  // punch vector or shake strength
        int vibrato = 10;
        float elasticity = 1;
        float randomness = 90;
        bool fadeOut = true;
    };

    // The OutQuad default makes the swings quick at first and slower towards the end, since keys
    // are evenly spaced in eased progress and not in time. A negative or NaN duration becomes 0.
    OffsetPathCore(Node& n, Property p, float seconds, const Shape& s)
        : TweenCore(Ease::OutQuad), node(&n), property(p), shape(s) {
        duration = seconds > 0 ? seconds : 0;
    }

protected:
    // Reads the node when the tween starts, not when it is created, so a delayed tween swings
    // around wherever the node is by then.
    void Startup() override {
        startVector = property == Property::LocalScale ? node->localScale() : node->localPosition();
        startRotation = node->localRotation();
        BuildKeys();
    }

    void Render(double fraction, bool) override {
        // Startup must have run first: without keys this would be -1. BuildKeys leaves at least
        // three keys, so it is 2 or more.
        const int segments = static_cast<int>(keys.size()) - 1;
        // Stretches progress over the segments: with 10 of them, 0.25 gives e = 2.5, halfway
        // between keys 2 and 3. The clamp keeps back and elastic curves from indexing outside the
        // keys.
        const float e = std::clamp(Eased(fraction), 0.0f, 1.0f) * static_cast<float>(segments);
        // At progress 1, e equals the segment count; the limit keeps i + 1 on the last key, and u
        // = 1 then lands on its zero offset.
        const int i = std::min(static_cast<int>(e), segments - 1);
        // Smooth in and out of every key, so that each swing turns without a jolt.
        const float u = e - static_cast<float>(i);
        const float s = 0.5f - 0.5f * std::cos(u * glm::pi<float>());
        const glm::vec3 offset = keys[i] + (keys[i + 1] - keys[i]) * s;
        switch (property) {
            case Property::LocalPosition: node->setLocalPosition(startVector + offset); break;
            case Property::LocalScale: node->setLocalScale(startVector + offset); break;
            // Multiplying on the right turns the node about its own starting axes, not its
            // parent's.
            case Property::LocalRotation: node->setLocalRotation(startRotation * QuaternionFromEuler(offset)); break;
        }
    }

private:
    void BuildKeys() {
        // Fractions are dropped, so a vibrato of 10 over 0.55 seconds gives 5 segments. The
        // minimum of two guarantees one inner key between the zero ends, even for a zero duration.
        const int segments = std::max(2, static_cast<int>(static_cast<float>(shape.vibrato) * duration));
        keys.assign(segments + 1, glm::vec3(0));
        if (!shape.shake) {
            const float elasticity = std::clamp(shape.elasticity, 0.0f, 1.0f);
            for (int j = 1; j < segments; ++j) {
                // With 5 segments the inner keys decay as 1, 0.75, 0.5, 0.25. An elasticity of 0.5
                // also halves and reverses the even ones, giving 1, -0.375, 0.5, -0.125 times the
                // punch.
                const float decay = static_cast<float>(segments - j) / static_cast<float>(segments - 1);
                const float side = (j % 2 == 1) ? 1.0f : -elasticity;
                keys[j] = shape.amount * (side * decay);
            }
            return;
        }
        // Each axis reverses at every key, by a random share of its strength that
        // the randomness widens (at 180 degrees a swing may keep its direction).
        const float least = std::cos(glm::radians(std::clamp(shape.randomness, 0.0f, 180.0f)));
        for (int axis = 0; axis < 3; ++axis) {
            // A still axis draws nothing from Random, so which strengths are zero affects the
            // numbers that later axes receive.
            if (shape.amount[axis] == 0) continue;
            float sign = Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
            for (int j = 1; j < segments; ++j) {
                const float fade =
                    shape.fadeOut ? static_cast<float>(segments - j) / static_cast<float>(segments - 1) : 1.0f;
                // At 0 degrees the share is always 1, a full swing; at 90 it runs from about 0 to
                // 1; at 180 from -1 to 1, where a negative share cancels the reversal.
                keys[j][axis] = shape.amount[axis] * sign * Random::Range(least, 1.0f) * fade;
                sign = -sign;
            }
        }
    }

    Node* node;  // valid while the tween runs: the node is its target
    Property property;
    Shape shape;
    std::vector<glm::vec3> keys;
    // Each render adds the offset to these fixed values and not to the node's current ones, so
    // nothing accumulates, and other writes to the animated property are overwritten.
    glm::vec3 startVector{0};
    glm::quat startRotation{1, 0, 0, 0};
};

// The core keeps its own copy of the shape, so callers may pass a temporary.
Tween Path(Node& node, Property property, float duration, const OffsetPathCore::Shape& shape) {
    return Tweens::Add(std::allocate_shared<OffsetPathCore>(PooledAllocator<OffsetPathCore>{}, node, property, duration, shape)).SetTarget(node);
}

// Leaves `shake` false, so BuildKeys takes the alternating branch, which uses no random numbers.
OffsetPathCore::Shape Punch(const glm::vec3& punch, int vibrato, float elasticity) {
    OffsetPathCore::Shape s;
    s.amount = punch;
    s.vibrato = vibrato;
    s.elasticity = elasticity;
    return s;
}

OffsetPathCore::Shape Shake(const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    OffsetPathCore::Shape s;
    s.shake = true;
    s.amount = strength;
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    return s;
}

}  // namespace

// The lambdas hold a raw pointer and run after this call has returned, so SetTarget is needed to
// end the tween along with the node.
Tween NodeTweens::LocalMove(Node& node, const glm::vec3& to, float duration) {
    Node* n = &node;
    return Tweens::To<glm::vec3>([n] { return n->localPosition(); }, [n](glm::vec3 v) { n->setLocalPosition(v); },
                                 to, duration)
        .SetTarget(node);
}

// Each step writes a world position, so a parent that moves meanwhile does not shift the path.
Tween NodeTweens::Move(Node& node, const glm::vec3& to, float duration) {
    Node* n = &node;
    return Tweens::To<glm::vec3>([n] { return n->position(); }, [n](glm::vec3 v) { n->setPosition(v); }, to,
                                 duration)
        .SetTarget(node);
}

// The angles become a single orientation here, so whole turns are lost: 370 degrees ends up as a
// turn of 10.
Tween NodeTweens::LocalRotate(Node& node, const glm::vec3& eulerDegrees, float duration) {
    return LocalRotate(node, QuaternionFromEuler(eulerDegrees), duration);
}

Tween NodeTweens::LocalRotate(Node& node, const glm::quat& to, float duration) {
    Node* n = &node;
    return Tweens::To<glm::quat>([n] { return n->localRotation(); }, [n](glm::quat q) { n->setLocalRotation(q); },
                                 to, duration)
        .SetTarget(node);
}

Tween NodeTweens::Rotate(Node& node, const glm::vec3& eulerDegrees, float duration) {
    return Rotate(node, QuaternionFromEuler(eulerDegrees), duration);
}

Tween NodeTweens::Rotate(Node& node, const glm::quat& to, float duration) {
    Node* n = &node;
    return Tweens::To<glm::quat>([n] { return n->rotation(); }, [n](glm::quat q) { n->setRotation(q); }, to,
                                 duration)
        .SetTarget(node);
}

Tween NodeTweens::LocalScale(Node& node, float to, float duration) {
    return LocalScale(node, glm::vec3(to), duration);
}

Tween NodeTweens::LocalScale(Node& node, const glm::vec3& to, float duration) {
    Node* n = &node;
    return Tweens::To<glm::vec3>([n] { return n->localScale(); }, [n](glm::vec3 v) { n->setLocalScale(v); }, to,
                                 duration)
        .SetTarget(node);
}

// A punch of (0, 1, 0) over 1 second at the defaults has ten segments: the first key is 1 unit up,
// the second 8/9 of a unit down, and the last segment settles on the start.
Tween NodeTweens::PunchPosition(Node& node, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Path(node, Property::LocalPosition, duration, Punch(punch, vibrato, elasticity));
}

Tween NodeTweens::PunchScale(Node& node, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Path(node, Property::LocalScale, duration, Punch(punch, vibrato, elasticity));
}

Tween NodeTweens::PunchRotation(Node& node, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Path(node, Property::LocalRotation, duration, Punch(punch, vibrato, elasticity));
}

Tween NodeTweens::ShakePosition(Node& node, float duration, const glm::vec3& strength, int vibrato,
                                float randomness, bool fadeOut) {
    return Path(node, Property::LocalPosition, duration, Shake(strength, vibrato, randomness, fadeOut));
}

// The axes share one strength but draw their own random values, so the shake does not stay on a
// diagonal.
Tween NodeTweens::ShakePosition(Node& node, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
    return ShakePosition(node, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween NodeTweens::ShakeRotation(Node& node, float duration, const glm::vec3& strength, int vibrato,
                                float randomness, bool fadeOut) {
    return Path(node, Property::LocalRotation, duration, Shake(strength, vibrato, randomness, fadeOut));
}

Tween NodeTweens::ShakeRotation(Node& node, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
    return ShakeRotation(node, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// The strength is added to the scale, not multiplied: a start scale of 2 with strength 1 stays
// between 1 and 3.
Tween NodeTweens::ShakeScale(Node& node, float duration, const glm::vec3& strength, int vibrato, float randomness,
                             bool fadeOut) {
    return Path(node, Property::LocalScale, duration, Shake(strength, vibrato, randomness, fadeOut));
}

Tween NodeTweens::ShakeScale(Node& node, float duration, float strength, int vibrato, float randomness,
                             bool fadeOut) {
    return ShakeScale(node, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

}  // namespace platform
