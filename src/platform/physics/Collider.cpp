/*
 * Keeps an enabled collider in its scene's PhysicsWorld and pairs it with the node's Rigidbody,
 * whose `driven` and the collider's `rigidbody` point at each other.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Scene.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    if (world) world->Remove(*this);
}

void Collider::OnEnable() {
    Scene* s = scene();
    if (!s) return;
    auto* rb = node().GetComponent<Rigidbody>();
    if (rb && rb->isActiveAndEnabled() && !rb->driven) {
        rb->driven = this;
        rigidbody = rb;
    }
    s->GetSystem<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    if (world) world->Remove(*this);
    Rigidbody* rb = rigidbody;
    rigidbody = nullptr;
    // A static collider, or one its Rigidbody no longer points to, has nothing to hand over.
    if (!rb || rb->driven != this) return;
    rb->driven = nullptr;
    // Another collider of the node takes the body over.
    for (Collider* other : node().GetComponents<Collider>())
        if (other != this && other->world && !other->rigidbody) {
            // Setting the pointers is enough: the world's next Refresh sees the Rigidbody and
            // changes the collider's mode from static.
            other->rigidbody = rb;
            rb->driven = other;
            break;
        }
}

}  // namespace platform
