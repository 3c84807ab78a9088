#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/BulletMath.h"

namespace platform {

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) {
    builtCenter = center;
    builtSize = size;
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps its collision margin inside the box; a box thinner than twice
    // the default margin would turn inside out, so thin boxes get a thinner margin.
    const float thinnest = std::min({half.x, half.y, half.z});
    if (thinnest < box->getMargin()) box->setMargin(thinnest);
    return box;
}

}  // namespace platform
