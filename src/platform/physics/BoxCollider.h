#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace platform {

/// An oriented box collider. `center` and `size` are in the node's local units; the
/// node's world scale applies to both.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0, 0, 0};
    glm::vec3 size{1, 1, 1};

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    bool ShapeOutdated() const override { return center != builtCenter || size != builtSize; }
    glm::vec3 ShapeCentre() const override { return builtCenter; }

private:
    glm::vec3 builtCenter{0};
    glm::vec3 builtSize{-1};
};

}  // namespace platform
