#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// The matrix of a translation, rotation and scale, as
/// glm::scale(glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation), scale)
/// gives it, to the bit.
glm::mat4 ComposeLocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

/// `a * b` as glm's product gives it, to the bit: each column the same products added
/// in the same order, four rows at a time where the processor has the lanes.
glm::mat4 MultiplyMatrices(const glm::mat4& a, const glm::mat4& b);

}  // namespace platform
