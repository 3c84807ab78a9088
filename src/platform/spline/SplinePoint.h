#pragma once

#include <glm/vec3.hpp>

namespace platform {

/// A control point of a spline path, in its node's local space.
struct SplinePoint {
    glm::vec3 position{0, 0, 0};
    /// Bezier handles (absolute positions, local space): the curve leaves the point
    /// towards `handleOut` and arrives from `handleIn`. Other curve types ignore them.
    glm::vec3 handleIn{0, 0, 0};
    glm::vec3 handleOut{0, 0, 0};
    /// The up direction of the path at this point; interpolated between points.
    glm::vec3 normal{0, 1, 0};

    SplinePoint() = default;
    explicit SplinePoint(const glm::vec3& at) : position(at), handleIn(at), handleOut(at) {}
    SplinePoint(const glm::vec3& at, const glm::vec3& in, const glm::vec3& out)
        : position(at), handleIn(in), handleOut(out) {}

    bool operator==(const SplinePoint&) const = default;
};

}  // namespace platform
