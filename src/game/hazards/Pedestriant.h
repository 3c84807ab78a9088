#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {
class Animator;
class Collider;
class Rigidbody;
class SplineFollower;
}  // namespace platform

class CarWithAI;

/// A pedestrian walking its spline path in a loop. A car the player has set going
/// (or that is wrecked) that touches it kills it: it falls as a ragdoll flung away
/// from the car, the car stops dead, and the pedestrian is removed 2 s later.
class Pedestriant : public platform::Component {
public:
    /// Moves the pedestrian along its walk path at the follower's own speed.
    platform::Ref<platform::SplineFollower> splineFollower;
    /// The walking animation.
    platform::Ref<platform::Animator> animator;
    /// The ragdoll's bodies, each with a collider; kept out of collisions while walking.
    std::vector<platform::Ref<platform::Rigidbody>> ragdollRigidbodies;

    /// Kills the pedestrian with `car` as the culprit.
    void Die(CarWithAI& car);

    void Start() override;
    void LateUpdate() override;
    /// A touched car's contact with the pedestrian's own trigger volume calls Die.
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Routine RemoveAfter(double realSeconds);
};
