#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// Rotation from Euler angles in degrees, applied z first, then x, then y
/// (a positive x pitches the nose down, a positive y turns forward towards +x).
glm::quat QuaternionFromEuler(const glm::vec3& degrees);

/// The Euler angles (degrees, each in [0, 360)) that QuaternionFromEuler turns back
/// into `rotation`.
glm::vec3 EulerFromQuaternion(const glm::quat& rotation);

/// Rotation whose forward (0, 0, 1) points along `forward` and whose up is as close
/// to `up` as possible; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

}  // namespace platform
