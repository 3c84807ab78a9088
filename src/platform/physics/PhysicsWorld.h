#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <glm/vec3.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/BodyCells.h"
#include "platform/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class Collider;
class Rigidbody;

/// The scene's physics world on Bullet. Each fixed step it moves static and kinematic
/// colliders to their nodes, steps the simulation once, writes dynamic bodies back
/// to their nodes and reports every pair of colliders that began to touch while at
/// least one of them is a trigger, as OnTriggerEnter to the components of both nodes.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;

    /// The scene's world, made on first use. The last one asked for is kept, so that a
    /// frame's queries do not search the scene's systems each time.
    static PhysicsWorld& Of(Scene& scene);

    /// See Physics for the meaning of the queries.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::uint32_t layerMask);
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask);
    void SyncTransforms();

    glm::vec3 gravity() const;
    /// Units per second squared; (0, -9.81, 0) by default.
    void setGravity(const glm::vec3& value);

    std::size_t colliderCount() const { return colliders.size(); }
    /// Pairs with a trigger that touched at the end of the last step.
    std::size_t touchingTriggerPairCount() const { return touching.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    struct Contact {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };

    void Add(Collider& collider);
    /// Builds the bodies of colliders added since the last step or query, so that
    /// fields set right after AddComponent count.
    void FlushAdded();
    void Remove(Collider& collider);
    /// Brings the Bullet body up to date with the collider's and rigidbody's fields.
    void Refresh(Collider& collider);
    void Configure(Collider& collider);
    /// Moves a static or kinematic body to its node (or a dynamic one its node was moved).
    void Pull(Collider& collider, bool updateBounds);
    void Push(Collider& collider);
    /// Fills `begun` with the trigger pairs that touch now and did not after the last step.
    void FindBeginContacts();
    /// Tells both sides of every pair in `begun`.
    void Deliver();
    /// Ray length to use for `maxDistance`, reaching past every collider when infinite.
    float RayLength(const glm::vec3& origin, float maxDistance) const;
    /// Files the static colliders' bounds (`statics`) or the other bodies' in their grid.
    void RebuildCells(bool statics);
    /// Casts a short ray against the colliders on `layerMask` filed in the cells it
    /// crosses; false when the ray crosses too many cells, for the broadphase tree.
    bool CastThroughCells(const btVector3& from, const btVector3& to, std::uint32_t layerMask,
                          btCollisionWorld::RayResultCallback& result);
    /// Casts a ray against the leaves of Bullet's broadphase tree that it crosses.
    void CastThroughTree(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);

    Scene& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<Collider*> colliders;
    std::vector<std::uint64_t> touching;  // sorted pair keys with a trigger, as of the last step
    std::vector<Contact> current;         // scratch, reused every step
    std::vector<Contact> begun;           // scratch, reused every step
    // Trigger pairs of two boxes found touching by the step (see the dispatcher).
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> touchingBoxes;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> deliveryPairs;  // scratch of Deliver
    std::vector<Ref<Component>> receivers;                               // scratch of Deliver
    std::vector<Collider*> added;         // in the world, Bullet body not built yet

    // Short rays look at the bodies near them through grids of their bounds: one for
    // static colliders, filed again only when one of them changes, and one for the
    // moving bodies, filed again on the first ray after anything moved.
    unsigned boundsVersion = 1;
    unsigned cellsVersion = 0;
    unsigned staticVersion = 1;
    unsigned staticCellsVersion = 0;
    BodyCells staticCells;
    BodyCells movingCells;
};

}  // namespace platform
