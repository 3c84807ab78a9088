#pragma once

#include <glm/vec4.hpp>

namespace platform {

/// An RGBA colour of floats, usually 0 to 1 (HDR values above 1 are allowed).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 ToVec4() const { return {r, g, b, a}; }

    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }

    /// Component-wise interpolation, `t` clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    /// From hue, saturation and value (each 0 to 1). The value is not clamped, so a
    /// value above 1 gives a colour brighter than full (HDR); alpha is 1.
    static Color HSVToRGB(float h, float s, float v);
    /// Hue, saturation and value of the colour's RGB.
    static void RGBToHSV(const Color& c, float& h, float& s, float& v);
};

}  // namespace platform
