#pragma once

#include <functional>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/math/Color.h"
#include "platform/tween/TweenCore.h"

namespace platform::detail {

// Interpolation of the tweenable types. `t` is eased progress and may leave
// [0, 1] (back and elastic curves), so nothing is clamped.
inline float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 Interpolate(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
inline glm::vec3 Interpolate(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
inline glm::vec4 Interpolate(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }
inline Color Interpolate(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
/// Spherical, the short way round.
inline glm::quat Interpolate(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

/// A tween of one value read through a getter and written through a setter. The
/// start value is read when the tween starts, after its delay.
template <class T>
class ValueTweenCore final : public TweenCore {
public:
    ValueTweenCore(std::function<T()> get, std::function<void(T)> set, const T& end, float seconds)
        : TweenCore(Ease::OutQuad), getter(std::move(get)), setter(std::move(set)), endValue(end) {
        duration = seconds > 0 ? seconds : 0;
    }

protected:
    void Startup() override { startValue = getter(); }
    void Render(double fraction, bool) override { setter(Interpolate(startValue, endValue, Eased(fraction))); }

private:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T startValue{};
    T endValue;
};

}  // namespace platform::detail
