/*
 * Turns linear progress into eased progress and maps curves to and from their names. The short
 * evaluation overload forwards to the full one, which first settles progress at or beyond the
 * ends, then replaces unusable parameters with defaults, and only then applies the curve's
 * formula. The two name functions share one table indexed by the enum's value, so the table and
 * the enum must keep the same order.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// The assertion below checks only the number of names; two swapped entries would still compile and
// give the wrong curve.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
static_assert(kNames.size() == static_cast<std::size_t>(Ease::InOutBounce) + 1);

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Phase shift that makes an elastic wave of amplitude a and period p pass
// through the curve's end points.
float ElasticShift(float a, float p) { return p / kTwoPi * std::asin(1 / a); }

}  // namespace

// -1 and 0 lie outside the accepted ranges, so the full overload puts its defaults in their place.
float EaseEvaluate(Ease ease, float t) { return EaseEvaluate(ease, t, -1, 0); }

float EaseEvaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0)) return 0;  // also catches NaN
    // Both ends return exact values because some formulas only come close: InExpo at 0 would give
    // 2^-10, about 0.001.
    if (t >= 1) return 1;
    const bool isElastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    float s = overshootOrAmplitude;
    if (isElastic) {
        // An amplitude between 0 and 1 would take 1 / a out of the domain of asin and give NaN.
        // The negated comparisons also replace NaN parameters.
        if (!(s >= 1)) s = 1;
        if (!(period > 0)) period = ease == Ease::InOutElastic ? 0.45f : 0.3f;
    } else if (!(s >= 0)) {
        // An overshoot of 0 is kept as given, and turns InBack into a plain cubic.
        s = kDefaultBackOvershoot;
    }

    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            // The halves meet at 0.5: 4 * 0.125 on this side, 0.5 * -1 + 1 on the other.
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            const float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1;
            return 1 + u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            const float u = t - 1;
            return 1 + 16 * u * u * u * u * u;
        }
        case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
            return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            const float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            const float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        // Negative while (s + 1) * t is below s, which with the default overshoot lasts until t is
        // about 0.63.
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            const float k = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2 * t;
                return 0.5f * u * u * ((k + 1) * u - k);
            }
            const float u = 2 * t - 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
        // At t = 1, u is 0 and the shifted sine is -1 / s, so the amplitude cancels out and the
        // curve arrives at 1.
        case Ease::InElastic: {
            const float u = t - 1;
            return -(s * std::pow(2.0f, 10 * u) * std::sin((u - ElasticShift(s, period)) * kTwoPi / period));
        }
        case Ease::OutElastic:
            return s * std::pow(2.0f, -10 * t) * std::sin((t - ElasticShift(s, period)) * kTwoPi / period) + 1;
        case Ease::InOutElastic: {
            const float u = 2 * t - 1;
            const float wave = std::sin((u - ElasticShift(s, period)) * kTwoPi / period);
            if (u < 0) return -0.5f * s * std::pow(2.0f, 10 * u) * wave;
            return 0.5f * s * std::pow(2.0f, -10 * u) * wave + 1;
        }
        // The in curve is the out curve turned about the centre, so both share one set of
        // parabolas.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    // A negative enum value becomes a huge unsigned index, so the single comparison below rejects
    // both ends.
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Linear");
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace platform
