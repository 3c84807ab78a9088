#include "game/hazards/Pedestriant.h"

#include <glm/geometric.hpp>

#include "game/vehicles/CarWithAI.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/animation/Animator.h"
#include "platform/spline/SplineFollower.h"

namespace {
constexpr float kPush = 5.0f;
constexpr double kRemoveDelay = 2.0;

platform::Collider* ColliderOf(platform::Rigidbody& body) { return body.node().GetComponent<platform::Collider>(); }
}  // namespace

void Pedestriant::Start() {
    for (auto& body : ragdollRigidbodies) {
        if (!body) continue;
        if (platform::Collider* c = ColliderOf(*body)) c->setEnabled(false);
    }
}

// After every Update, whatever order the follower runs in, so the walk never rests at its end.
void Pedestriant::LateUpdate() {
    if (!splineFollower || splineFollower->percent() < 1.0) return;
    splineFollower->SetPercent(0.0);
    splineFollower->Rebuild();
}

void Pedestriant::OnTriggerEnter(platform::Collider& other) {
    CarWithAI* car = other.node().GetComponentInParent<CarWithAI>();
    // Untouched traffic is careful traffic: only a car the player's play has touched kills.
    if (car && car->IsEffectedFromTap()) Die(*car);
}

void Pedestriant::Die(CarWithAI& car) {
    if (car.splineFollower) car.splineFollower->followSpeed = 0;
    if (animator) animator->setEnabled(false);
    // The body falls where it was hit instead of being carried on along the walk.
    if (splineFollower) splineFollower->follow = false;

    glm::vec3 direction(0.0f);
    const glm::vec3 offset = node().position() - car.node().position();
    if (glm::length(offset) > 1e-5f) direction = glm::normalize(offset);

    for (auto& body : ragdollRigidbodies) {
        if (!body) continue;
        if (platform::Collider* c = ColliderOf(*body)) c->setEnabled(true);
        body->isKinematic = false;
        body->AddForce(kPush * direction, platform::ForceMode::VelocityChange);
    }
    platform::StartRoutine(*this, RemoveAfter(kRemoveDelay));
}

platform::Routine Pedestriant::RemoveAfter(double realSeconds) {
    co_await platform::WaitForSecondsRealtime(realSeconds);
    platform::Destroy(&node());
}
