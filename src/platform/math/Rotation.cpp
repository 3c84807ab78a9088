#include "platform/math/Rotation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace platform {

namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// The cosine and sine of half an angle, as glm::angleAxis works them out, without
// the trigonometry of a zero angle (most Euler rotations turn about one or two axes
// only: a wheel's roll, a yaw). A negative zero takes the full path.
struct HalfAngle {
    float cosine, sine;
};

HalfAngle HalfAngleOf(float radians) {
    if (radians == 0 && !std::signbit(radians)) return {1.0f, 0.0f};
    const float half = radians * 0.5f;
    return {std::cos(half), std::sin(half)};
}

glm::quat Turn(const HalfAngle& half, const glm::vec3& axis) { return glm::quat(half.cosine, axis * half.sine); }

// By memcpy: the browser build's standard library has no std::bit_cast.
bool SameBits(float a, float b) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

const glm::vec3 xAxis(1, 0, 0), yAxis(0, 1, 0), zAxis(0, 0, 1);

}  // namespace

glm::quat QuaternionFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return Turn(HalfAngleOf(r.y), yAxis) * Turn(HalfAngleOf(r.x), xAxis) * Turn(HalfAngleOf(r.z), zAxis);
}

void QuaternionsFromEulerAndYawed(const glm::vec3& degrees, float extraYaw, glm::quat& plain, glm::quat& yawed) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::vec3 ry = glm::radians(degrees + glm::vec3(0, extraYaw, 0));
    const HalfAngle x = HalfAngleOf(r.x), z = HalfAngleOf(r.z);
    plain = Turn(HalfAngleOf(r.y), yAxis) * Turn(x, xAxis) * Turn(z, zAxis);
    // Adding zero may still turn a negative zero positive: shared only when the same.
    yawed = Turn(HalfAngleOf(ry.y), yAxis) * Turn(SameBits(ry.x, r.x) ? x : HalfAngleOf(ry.x), xAxis) *
            Turn(SameBits(ry.z, r.z) ? z : HalfAngleOf(ry.z), zAxis);
}

glm::vec3 EulerFromQuaternion(const glm::quat& rotation) {
    // R = Ry * Rx * Rz: R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
    // R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: fold z into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: any right vector perpendicular to forward will do.
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // Within rounding of the same rotation: acos would amplify the noise to ~0.03 degrees.
    if (d > 1.0f - 1e-6f) return 0;
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = from / lf;
    const glm::vec3 t = to / lt;
    const float c = glm::dot(f, t);
    if (c < -1.0f + 1e-6f) {
        // Opposite: half a turn about any axis perpendicular to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), f);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), f);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(f, t);
    const float s = std::sqrt((1.0f + c) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0) return glm::normalize(to);
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    glm::quat target = to;
    if (glm::dot(from, to) < 0) target = -to;
    return glm::normalize(glm::slerp(from, target, t));
}

}  // namespace platform
