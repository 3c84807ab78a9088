/*
 * Builds the endless hand animation of a sliding tutorial widget as one tween sequence on the
 * hand's container. Each call first kills the container's running tweens, then appends press,
 * slide, fade and pause steps as the repeat type asks, and lets the sequence loop by itself. The
 * image and the text area may be missing: their steps are then skipped or replaced by a pause.
 */
#include "game/tutorial/SlideHandTutorial.h"

#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tarnwell {

void SlideHandTutorial::SetDefaults() {
    // The base runs first, so the values set below win.
    BaseHandTutorial::SetDefaults();
    duration = 0.5f;
    delayBetweenLoops = 0;
    to = {200, 0};
    hasTapAnimation = true;
}

void SlideHandTutorial::PlayHandAnimation(bool) {
    platform::RectTransform* container = handContainer.get();
    if (!container) return;
    platform::Tweens::Kill(*container);
    container->node().setLocalScale(glm::vec3(scale));
    platform::Sequence sequence = platform::Tweens::NewSequence();
    sequence.SetId(*container);

    const glm::vec2 p = rectTransform() ? rectTransform()->anchoredPosition() : glm::vec2(0);
    // The slide is the way from the widget's own anchored position to `to`: from (-200, 0) to
    // (200, 0) gives (400, 0).
    const glm::vec2 target = to - p;
    auto slide = [&]() -> platform::Tween {
        if (movementType == Tarnwell::MovementType::WhileAnchor)
            return platform::UiTweens::AnchorPos(*container, target, duration).SetEase(ease);
        if (movementType == Tarnwell::MovementType::WhilePos)
            return platform::UiTweens::Move(*container, {target.x, target.y, 0}, duration).SetEase(ease);
        // An empty tween tests false, so the sequence then simply has no slide step.
        return {};
    };
    platform::RectTransform* area = textArea ? textArea->rectTransform() : nullptr;
    platform::Image* image = handImage.get();

    if (repeatType == Tarnwell::RepeatType::Restart) {
        sequence.Append(platform::UiTweens::Scale(*container, scale, 0));
        if (image) sequence.Append(platform::UiTweens::Fade(*image, 1, 0.15f));
        else sequence.AppendInterval(0.15f);
        if (area) sequence.Join(platform::UiTweens::Scale(*area, 1, 0.15f).SetEase(ease));
        if (hasTapAnimation) sequence.Append(platform::UiTweens::Scale(*container, 0.8f * scale, 0.25f));
        if (platform::Tween s = slide()) sequence.Append(s);
        if (image) sequence.Append(platform::UiTweens::Fade(*image, 0, 0.15f).SetDelay(0.2f));
        else sequence.AppendInterval(0.35f);
        if (area) sequence.Join(platform::UiTweens::Scale(*area, 0, 0));
        sequence.AppendInterval(delayBetweenLoops);
        sequence.SetLoops(-1, platform::LoopType::Restart);
    } else if (repeatType == Tarnwell::RepeatType::PingPong) {
        if (image) image->setAlpha(1);
        if (hasTapAnimation) sequence.Append(platform::UiTweens::Scale(*container, 0.8f * scale, 0.25f).SetEase(ease));
        if (platform::Tween s = slide()) sequence.Append(s);
        if (hasTapAnimation) sequence.Append(platform::UiTweens::Scale(*container, scale, 0.25f).SetEase(ease));
        sequence.AppendInterval(delayBetweenLoops);
        // Yoyo plays these same steps backwards for the way back, so no return slide is built.
        sequence.SetLoops(-1, platform::LoopType::Yoyo);
    }
}

}  // namespace Tarnwell
