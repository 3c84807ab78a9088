#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"

namespace platform {

/// Where a ray met a collider.
struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0};
    /// Unit surface normal at `point`, facing the ray.
    glm::vec3 normal{0};
    /// From the ray's origin to `point`.
    float distance = 0;

    /// The collider's node, or null once it is gone.
    Node* node() const { return collider ? &collider->node() : nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    /// The first T on the collider's node, or null: node()->GetComponent<T>() without
    /// the search after the first time (see Collider::CachedComponent).
    template <class T>
    T* GetComponent() const {
        const Collider* c = collider.get();
        return c ? c->CachedComponent<T>() : nullptr;
    }
};

}  // namespace platform
