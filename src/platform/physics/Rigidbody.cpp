/*
 * Links the node to one collider and works on that collider's Bullet body. Enabling sets a pointer
 * on both sides and disabling clears both. The velocity, force and sleep calls go through
 * DynamicBody(), which refreshes the collider first, so changed fields already count. Without a
 * dynamic body, the getters return the stored velocities.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void Rigidbody::OnEnable() {
    if (driven) return;
    for (Collider* c : node().GetComponents<Collider>())
        if (c->world && !c->rigidbody) {
            c->rigidbody = this;
            driven = c;
            return;
        }
}

void Rigidbody::OnDisable() {
    if (!driven) return;
    // The collider turns static at its next refresh.
    driven->rigidbody = nullptr;
    driven = nullptr;
}

btRigidBody* Rigidbody::DynamicBody() const {
    if (!driven || !driven->world) return nullptr;
    driven->world->Refresh(*driven);
    return driven->mode == Collider::Mode::Dynamic ? driven->body.get() : nullptr;
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = DynamicBody()) return ToGlm(b->getLinearVelocity());
    return storedVelocity;
}

void Rigidbody::setVelocity(const glm::vec3& value) {
    storedVelocity = value;
    if (btRigidBody* b = DynamicBody()) {
        // Bullet's setLinearVelocity does not apply the linear factor, so it is multiplied in
        // here; an axis with factor 0 gets speed 0.
        b->setLinearVelocity(ToBullet(value) * b->getLinearFactor());
        b->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = DynamicBody()) return ToGlm(b->getAngularVelocity());
    return storedAngularVelocity;
}

void Rigidbody::setAngularVelocity(const glm::vec3& value) {
    storedAngularVelocity = value;
    if (btRigidBody* b = DynamicBody()) {
        b->setAngularVelocity(ToBullet(value) * b->getAngularFactor());
        b->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode forceMode) {
    if (isKinematic) return;
    btRigidBody* b = DynamicBody();
    // The floor keeps a mass of 0 from dividing by zero. An impulse of 10 on mass 2 changes the
    // velocity by 5.
    const float m = std::max(mass, 1e-7f);
    switch (forceMode) {
        case ForceMode::VelocityChange:
        case ForceMode::Impulse: {
            const glm::vec3 change = forceMode == ForceMode::Impulse ? force / m : force;
            if (!b) {
                // Kept until the body enters the simulation.
                storedVelocity += change;
                return;
            }
            b->setLinearVelocity(b->getLinearVelocity() + ToBullet(change) * b->getLinearFactor());
            break;
        }
        case ForceMode::Force:
        case ForceMode::Acceleration:
            // Forces act over one step; without a simulated body there is none.
            if (!b) return;
            // Bullet divides the force by the mass, so multiplying an acceleration by it first
            // cancels the mass out.
            b->applyCentralForce(ToBullet(forceMode == ForceMode::Acceleration ? force * m : force));
            break;
    }
    // Bullet does not move a sleeping body, so the change needs it awake.
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = DynamicBody();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = DynamicBody()) b->activate(true);
}

}  // namespace platform
