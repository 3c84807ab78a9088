#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

// Scalars ---------------------------------------------------------------------

/// `value` limited to [lo, hi]; gives lo when value is below lo, else hi when above hi.
float Clamp(float value, float lo, float hi);
float Clamp01(float value);
/// Interpolation with `t` clamped to [0, 1].
float Lerp(float from, float to, float t);
float LerpUnclamped(float from, float to, float t);
/// Where `value` lies between `from` and `to`, clamped to [0, 1]; 0 when they are equal.
float InverseLerp(float from, float to, float value);
/// `current` moved towards `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// `value` wrapped into [0, length).
float Repeat(float value, float length);
/// Shortest signed difference from angle `current` to angle `target`, degrees in (-180, 180].
float DeltaAngle(float current, float target);
/// True when the two floats differ by no more than a relative float rounding.
bool Approximately(float a, float b);

// Vectors ---------------------------------------------------------------------

float Magnitude(const glm::vec3& v);
float SqrMagnitude(const glm::vec3& v);
float Distance(const glm::vec3& a, const glm::vec3& b);
/// Unit vector along `v`, or the zero vector when `v` is shorter than 1e-5.
glm::vec3 Normalize(const glm::vec3& v);
/// Unsigned angle between two vectors in degrees, [0, 180]; 0 when the product of
/// their lengths is below 1e-15.
float Angle(const glm::vec3& from, const glm::vec3& to);
/// Angle from `from` to `to` in degrees, positive when the turn is clockwise looking
/// along `axis` (about the up axis: `to` lies on the right of `from`), in [-180, 180].
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
/// The part of `v` along `onNormal`; zero for a tiny normal.
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
/// `v` with its part along `planeNormal` removed.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
/// `v` on the ground: its height (y) set to 0.
glm::vec3 Flat(const glm::vec3& v);
/// Interpolation with `t` clamped to [0, 1].
glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, float t);
glm::vec3 LerpUnclamped(const glm::vec3& from, const glm::vec3& to, float t);
/// `current` moved in a straight line towards `target` by at most `maxDistance`.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
/// `v` shortened to at most `maxLength`.
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal);
/// Component-wise product.
glm::vec3 Scale(const glm::vec3& a, const glm::vec3& b);

/// "(x, y, z)" with two decimals each, as debug read-outs show vectors.
std::string ToString(const glm::vec3& v);
std::string ToString(const glm::vec2& v);

}  // namespace platform
