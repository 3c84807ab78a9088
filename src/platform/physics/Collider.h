#pragma once

#include <memory>
#include <typeinfo>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class btCollisionShape;
class btRigidBody;

namespace platform {

class PhysicsWorld;
class Rigidbody;

/// Base of the shapes a node takes part in physics with. While active and enabled a
/// collider is in its scene's physics world: driven by the Rigidbody on its node
/// (kinematic or dynamic), or static without one. A static collider still follows its
/// node when the node moves. Changes to the public fields take effect at the next
/// physics step.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// A trigger volume reports contacts (OnTriggerEnter) and lets bodies pass.
    bool isTrigger = false;

    /// The Rigidbody that drives this collider, or null for a static collider.
    Rigidbody* attachedRigidbody() const { return rigidbody; }
    /// True while the collider is in a physics world.
    bool isInWorld() const { return world != nullptr; }

    /// What node().GetComponent<T>() returns, kept from the first search: a query's hit
    /// tells whose it is without a search and a cast each time. Components are only
    /// ever added after the ones a node has, so the first T stays first until it goes.
    template <class T>
    T* CachedComponent() const;

protected:
    void OnEnable() final;
    void OnDisable() final;

    /// The shape for a node of world scale `scale`, centred on the collision object.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) = 0;
    /// True when the fields the shape was made from have changed since CreateShape.
    virtual bool ShapeOutdated() const = 0;
    /// Centre of the shape in the node's local units.
    virtual glm::vec3 ShapeCentre() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    enum class Mode { Static, Kinematic, Dynamic };

    mutable Ref<Component> cachedComponent;  // of CachedComponent, and its type
    mutable const std::type_info* cachedType = nullptr;

    PhysicsWorld* world = nullptr;
    Rigidbody* rigidbody = nullptr;  // set while that Rigidbody is active and enabled
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::size_t worldIndex = 0;  // position in the world's collider list

    // What the Bullet body currently holds, to notice field changes cheaply.
    Mode mode = Mode::Static;
    bool appliedTrigger = false;
    int appliedLayer = -1;  // the node's layer at the last step, which the ray grids know
    glm::vec3 builtScale{0};
    bool isBox = false;           // the built shape is a box, of these half extents with margin
    glm::vec3 boxHalf{0};
    glm::vec3 syncedPosition{0};  // node pose last read or written
    glm::quat syncedRotation{1, 0, 0, 0};
    std::uint64_t syncedStamp = 0;  // the node's world stamp when that pose was read
    std::uint64_t scaleStamp = 0;   // the node's world stamp when nodeScale was read
    glm::vec3 nodeScale{1};
    float appliedMass = 0;
    bool appliedGravity = true;
    float appliedDrag = -1;
    float appliedAngularDrag = -1;
    unsigned appliedConstraints = ~0u;
};

template <class T>
T* Collider::CachedComponent() const {
    static_assert(std::is_base_of_v<Component, T>, "CachedComponent needs a Component type");
    if (cachedType == &typeid(T))
        if (Component* kept = cachedComponent.get()) return static_cast<T*>(kept);
    T* found = node().template GetComponent<T>();
    cachedComponent.Reset(found);
    cachedType = found ? &typeid(T) : nullptr;
    return found;
}

}  // namespace platform
