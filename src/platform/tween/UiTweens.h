#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class RectTransform;

/// Tweens of interface widgets. Each has the widget it animates as its target, so
/// Tweens::Kill(widget) stops them and they die with it: the canvas group for its
/// fades, the graphic for its colour, the RectTransform (the UI node) for its
/// position, scale, punches and shakes.
class UiTweens {
public:
    static Tween Fade(CanvasGroup& group, float to, float duration);
    /// The graphic's alpha; red, green and blue stay.
    static Tween Fade(Graphic& graphic, float to, float duration);
    static Tween Color(Graphic& graphic, const platform::Color& to, float duration);
    static Tween AnchorPos(RectTransform& rect, const glm::vec2& to, float duration);
    /// The pivot's world position (screen pixels under a screen-space canvas).
    static Tween Move(RectTransform& rect, const glm::vec3& to, float duration);
    /// The same local scale on all three axes.
    static Tween Scale(RectTransform& rect, float to, float duration);
    /// See NodeTweens::PunchScale.
    static Tween PunchScale(RectTransform& rect, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    /// See NodeTweens::ShakeRotation; `strength` in Euler degrees (z turns in the screen's plane).
    static Tween ShakeRotation(RectTransform& rect, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);
};

}  // namespace platform
