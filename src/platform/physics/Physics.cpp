/*
 * Forwards physics queries to the world of the active scene. The world is looked up on every call,
 * so a change of active scene takes effect at the next query. With no active scene, queries report
 * no hits and syncing does nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
PhysicsWorld* ActiveWorld() {
    Scene* scene = Scene::Active();
    return scene ? &PhysicsWorld::Of(*scene) : nullptr;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit& hit) {
    PhysicsWorld* world = ActiveWorld();
    // Without a world the && stops early and `hit` keeps what the caller had in it.
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask) {
    RaycastHit hit;
    // The hit details are dropped; sharing the full overload keeps both answers the same.
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask) {
    PhysicsWorld* world = ActiveWorld();
    // An empty vector stands for no scene as well as for no hits, so callers can't tell them
    // apart.
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>();
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask) {
    PhysicsWorld* world = ActiveWorld();
    return world ? world->OverlapSphere(centre, radius, layerMask) : std::vector<Collider*>();
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = ActiveWorld()) world->SyncTransforms();
}

}  // namespace platform
