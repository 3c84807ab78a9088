/*
 * Builds tweens for UI components. Fades, colours and positions become value tweens whose getter
 * and setter work on the component, while scale, punch and shake are passed on to the node
 * helpers. Each result has the component as its target, which ties the tween's life to it and lets
 * Tweens::Kill find it by that component.
 */
#include "platform/tween/UiTweens.h"

#include "platform/core/Node.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Tween UiTweens::Fade(CanvasGroup& group, float to, float duration) {
    // The lambdas hold a plain pointer and do not keep the group alive. SetTarget is what makes
    // this work: each move checks the target first and kills the tween before a setter could reach
    // a destroyed group.
    CanvasGroup* g = &group;
    return Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration).SetTarget(group);
}

Tween UiTweens::Fade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To<float>([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, to, duration)
        .SetTarget(graphic);
}

Tween UiTweens::Color(Graphic& graphic, const platform::Color& to, float duration) {
    Graphic* g = &graphic;
    // The type needs its namespace here, because inside the class the plain name means this
    // method.
    return Tweens::To<platform::Color>([g] { return g->color; }, [g](platform::Color c) { g->color = c; }, to,
                                       duration)
        .SetTarget(graphic);
}

Tween UiTweens::AnchorPos(RectTransform& rect, const glm::vec2& to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<glm::vec2>([r] { return r->anchoredPosition(); },
                                 [r](glm::vec2 p) { r->setAnchoredPosition(p); }, to, duration)
        .SetTarget(rect);
}

Tween UiTweens::Move(RectTransform& rect, const glm::vec3& to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To<glm::vec3>([r] { return r->position(); }, [r](glm::vec3 p) { r->setPosition(p); }, to,
                                 duration)
        .SetTarget(rect);
}

Tween UiTweens::Scale(RectTransform& rect, float to, float duration) {
    // A tween has one target, so this replaces any set by the node helper; killing by target then
    // takes the rect.
    return NodeTweens::LocalScale(rect.node(), to, duration).SetTarget(rect);
}

Tween UiTweens::PunchScale(RectTransform& rect, const glm::vec3& punch, float duration, int vibrato,
                           float elasticity) {
    return NodeTweens::PunchScale(rect.node(), punch, duration, vibrato, elasticity).SetTarget(rect);
}

Tween UiTweens::ShakeRotation(RectTransform& rect, float duration, const glm::vec3& strength, int vibrato,
                              float randomness, bool fadeOut) {
    return NodeTweens::ShakeRotation(rect.node(), duration, strength, vibrato, randomness, fadeOut).SetTarget(rect);
}

}  // namespace platform
