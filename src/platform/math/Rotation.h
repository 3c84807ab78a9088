#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// Rotation from Euler angles in degrees, applied z first, then x, then y
/// (a positive x pitches the nose down, a positive y turns forward towards +x).
glm::quat QuaternionFromEuler(const glm::vec3& degrees);
/// QuaternionFromEuler(degrees) and QuaternionFromEuler(degrees + (0, extraYaw, 0)),
/// the same to the bit, sharing the trigonometry of x and z: a car's straight rear
/// wheels and its steered front ones.
void QuaternionsFromEulerAndYawed(const glm::vec3& degrees, float extraYaw, glm::quat& plain, glm::quat& yawed);

/// The Euler angles (degrees, each in [0, 360)) that QuaternionFromEuler turns back
/// into `rotation`.
glm::vec3 EulerFromQuaternion(const glm::quat& rotation);

/// Rotation whose forward (0, 0, 1) points along `forward` and whose up is as close
/// to `up` as possible; identity for a zero forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

/// Rotation by `degrees` about `axis` (clockwise looking along the axis); identity
/// for a zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);

/// Angle in degrees, [0, 180], of the smallest rotation that turns `a` into `b`.
float Angle(const glm::quat& a, const glm::quat& b);

/// The smallest rotation that turns direction `from` into direction `to`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

/// `from` turned towards `to` by at most `maxDegrees`, the short way.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

/// Spherical interpolation the short way, `t` clamped to [0, 1].
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);

}  // namespace platform
