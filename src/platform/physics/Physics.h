#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

/// Queries against the physics world of the active scene. Colliders are seen where
/// the last physics step (or SyncTransforms) placed them. Trigger volumes are hit.
/// A layer mask holds bit `1 << layer` for every node layer (0 to 31) it admits.
class Physics {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The nearest collider on `layerMask` that a ray from `origin` along `direction`
    /// meets within `maxDistance`. A collider that contains the origin is not met.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::uint32_t layerMask, RaycastHit& hit);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = AllLayers);
    /// Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = Infinity, std::uint32_t layerMask = AllLayers);
    /// The colliders on `layerMask` that touch or lie inside the sphere, each once, in
    /// an order that is deterministic but otherwise unspecified.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                                std::uint32_t layerMask = AllLayers);
    /// Moves static and kinematic colliders to their nodes now, for queries that must
    /// see nodes moved since the last step.
    static void SyncTransforms();
};

}  // namespace platform
