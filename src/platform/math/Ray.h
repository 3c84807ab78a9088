#pragma once

#include <glm/vec3.hpp>

namespace platform {

/// A half-line: an origin and a unit direction.
struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};

    /// The point `distance` units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
