#pragma once

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Rotation.h"

namespace platform {

/// A point of a spline path in world space, with its frame.
struct SplineSample {
    glm::vec3 position{0, 0, 0};
    /// Unit tangent in the direction of travel.
    glm::vec3 forward{0, 0, 1};
    /// Unit up, perpendicular to `forward`.
    glm::vec3 up{0, 1, 0};
    /// Where the sample lies on its path, 0 (start) to 1 (end), by arc length.
    double percent = 0;

    glm::vec3 right() const { return glm::cross(up, forward); }
    /// The rotation whose forward is `forward` and whose up is `up`.
    glm::quat rotation() const { return LookRotation(forward, up); }
};

}  // namespace platform
