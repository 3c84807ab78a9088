/*
 * Scalar and vector helpers for interpolation, stepping, angles, projection and text output. The
 * larger functions build on the small ones: the clamped interpolations go through Clamp01,
 * DeltaAngle through Repeat, and SignedAngle through Angle. Degenerate input such as a zero-length
 * vector or an empty range mostly gets an early return, which keeps divisions by zero out of the
 * results.
 */
#include "platform/math/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>

namespace platform {

float Clamp(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }

// Also works for a descending range: from 10 to 0, the value 7.5 gives 0.25. An empty range gives
// 0 instead of dividing by zero.
float InverseLerp(float from, float to, float value) {
    if (from == to) return 0;
    return Clamp01((value - from) / (to - from));
}

// Returns the target itself once it is within reach, so repeated steps end exactly on it without
// overshooting.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float value, float length) {
    if (length == 0) return 0;
    // Floor rounds down for negatives too, unlike fmod, so the result stays in range for a
    // positive length: -30 with length 360 gives 330.
    const float r = value - std::floor(value / length) * length;
    // Rounding can land exactly on `length` for tiny negative values.
    return r >= length ? 0.0f : r;
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Repeat gives [0, 360); folding the upper half yields the short way in (-180, 180]. From 10
    // to 350 the difference 340 becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b) {
    const float eps = std::numeric_limits<float>::epsilon();
    // The tolerance grows with the larger operand, about 0.001 at 1000. The epsilon term is a
    // floor for values near zero, where a relative tolerance would shrink to nothing.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), eps * 8);
}

float Magnitude(const glm::vec3& v) { return std::sqrt(glm::dot(v, v)); }

float SqrMagnitude(const glm::vec3& v) { return glm::dot(v, v); }

float Distance(const glm::vec3& a, const glm::vec3& b) { return Magnitude(a - b); }

glm::vec3 Normalize(const glm::vec3& v) {
    const float len = Magnitude(v);
    // Vectors too short to have a reliable direction become zero, so callers must expect a result
    // that is not unit length.
    return len > 1e-5f ? v / len : glm::vec3(0);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    // In double: the 1e-15 threshold is below what a float product can tell from 0.
    const double a2 = static_cast<double>(from.x) * from.x + static_cast<double>(from.y) * from.y +
                      static_cast<double>(from.z) * from.z;
    const double b2 = static_cast<double>(to.x) * to.x + static_cast<double>(to.y) * to.y +
                      static_cast<double>(to.z) * to.z;
    const double denominator = std::sqrt(a2 * b2);
    if (denominator < 1e-15) return 0;
    const double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y +
                       static_cast<double>(from.z) * to.z;
    // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
    // NaN.
    const double cosine = std::clamp(dot / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

// Takes the size from Angle and the sign from the side of `axis` on which the turn lies. From (0,
// 0, 1) to (1, 0, 0) about (0, 1, 0) gives +90; swapping the two gives -90. A zero triple product
// counts as positive.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float unsignedAngle = Angle(from, to);
    // With x right, y up, z forward the plain cross product of forward and right is up,
    // so a clockwise turn about the axis has a positive triple product.
    const float side = glm::dot(axis, glm::cross(from, to));
    return side < 0 ? -unsignedAngle : unsignedAngle;
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
    const float n2 = glm::dot(onNormal, onNormal);
    if (n2 < 1e-12f) return glm::vec3(0);
    // Dividing by the squared length lets `onNormal` have other lengths than 1: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 times the normal, (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / n2);
}

// For a near-zero normal Project returns zero, so `v` comes back unchanged.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) { return v - Project(v, planeNormal); }

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, float t) { return from + (to - from) * Clamp01(t); }

glm::vec3 LerpUnclamped(const glm::vec3& from, const glm::vec3& to, float t) { return from + (to - from) * t; }

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 delta = target - current;
    const float dist = Magnitude(delta);
    // The zero test matters when maxDistance is negative: the first test then fails, and the step
    // below would divide by zero.
    if (dist <= maxDistance || dist == 0) return target;
    return current + delta / dist * maxDistance;
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    const float len2 = glm::dot(v, v);
    // Comparing squares avoids the root for short vectors, and a zero vector returns here before
    // the division.
    if (len2 <= maxLength * maxLength) return v;
    return v / std::sqrt(len2) * maxLength;
}

// The normal must have unit length, as it enters the product twice. (1, -1, 0) off (0, 1, 0) has
// dot product -1 and gives (1, 1, 0).
glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal) {
    return direction - 2.0f * glm::dot(direction, normal) * normal;
}

glm::vec3 Scale(const glm::vec3& a, const glm::vec3& b) { return a * b; }

std::string ToString(const glm::vec3& v) {
    char buffer[96];
    // Very large components can need more than the buffer holds; snprintf then cuts the text short
    // and still terminates it.
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}

std::string ToString(const glm::vec2& v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", v.x, v.y);
    return buffer;
}

}  // namespace platform
