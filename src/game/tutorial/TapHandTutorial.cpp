/*
 * Plays one tap by shrinking the hand's container to 0.8 of its scale and back, then starts the
 * next from the sequence's completion. Building each cycle afresh lets it ask for a new position
 * every time. Restart fades the widget in and out around the tap, while PingPong keeps it visible.
 */
#include "game/tutorial/TapHandTutorial.h"

#include "platform/core/Node.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Tarnwell {

void TapHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    duration = 0.3f;
    delayBetweenLoops = 0.3f;
}

void TapHandTutorial::PlayHandAnimation(bool isFirst) {
    platform::RectTransform* container = handContainer.get();
    if (!container) return;
    platform::Tweens::Kill(*container);
    container->node().setLocalScale(glm::vec3(scale));
    platform::Sequence sequence = platform::Tweens::NewSequence();
    // The id lets the Kill above find this sequence on the next call; SetUpdate(true) puts it on
    // real time.
    sequence.SetId(*container).SetUpdate(true);

    const glm::vec2 position = AppearPosition();
    if (!isFirst)
        if (platform::Tween move = MoveTo(position, duration)) sequence.Append(move);
    platform::CanvasGroup* group = canvasGroup();
    if (repeatType == Tarnwell::RepeatType::PingPong) {
        // Set at once, as this branch has no fade that would bring the widget into view.
        if (group) group->alpha = 1;
        sequence.Append(platform::UiTweens::Scale(*container, 0.8f * scale, duration).SetEase(ease));
        sequence.Append(platform::UiTweens::Scale(*container, scale, duration).SetEase(ease));
    } else if (repeatType == Tarnwell::RepeatType::Restart) {
        if (group) sequence.Append(platform::UiTweens::Fade(*group, 1, 0.15f));
        sequence.Append(platform::UiTweens::Scale(*container, 0.8f * scale, duration).SetEase(ease));
        sequence.Append(platform::UiTweens::Scale(*container, scale, duration).SetEase(ease));
        // With the defaults a Restart cycle without travel lasts 0.15 + 0.3 + 0.3 + 0.15 + 0.3 =
        // 1.2.
        if (group) sequence.Append(platform::UiTweens::Fade(*group, 0, 0.15f));
    }
    sequence.AppendInterval(delayBetweenLoops);
    sequence.OnComplete([this] { PlayHandAnimation(false); });
}

}  // namespace Tarnwell
