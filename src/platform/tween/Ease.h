#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// Easing curves: the usual Penner set. Tweens use OutQuad unless told otherwise;
/// sequences and delayed calls run linearly.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// The overshoot of the back curves when none is given.
inline constexpr float kDefaultBackOvershoot = 1.70158f;

/// Eased progress for `t` in [0, 1] (t is clamped). Back and elastic curves leave
/// [0, 1] on the way; every curve gives 0 at 0 and 1 at 1.
float EaseEvaluate(Ease ease, float t);
/// As above with the curve's parameters: the overshoot for back curves, the
/// amplitude (at least 1) for elastic ones; `period` is the elastic period as a
/// fraction of the duration, 0 for the usual 0.3 (0.45 for InOutElastic).
float EaseEvaluate(Ease ease, float t, float overshootOrAmplitude, float period);

/// The curve's standard name ("Linear", "InOutSine", "OutBack"...).
std::string_view EaseName(Ease ease);
/// The curve with that standard name (exact spelling), or nothing.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace platform
