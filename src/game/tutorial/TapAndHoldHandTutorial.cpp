/*
 * Plays a press, a wiggle and a release on the hand image, one cycle at a time. The sequence does
 * not loop: its completion calls PlayHandAnimation again, which draws a new position and builds
 * the next cycle. With the Restart type the whole widget also fades in before the press and out
 * after the release.
 */
#include "game/tutorial/TapAndHoldHandTutorial.h"

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tarnwell {

void TapAndHoldHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    duration = 0.5f;
    delayBetweenLoops = 0.5f;
    textOffset = {0, -140};
}

void TapAndHoldHandTutorial::PlayHandAnimation(bool isFirst) {
    platform::RectTransform* container = handContainer.get();
    platform::RectTransform* hand = handImage ? handImage->rectTransform() : nullptr;
    // Both are needed: the container carries the overall scale and the sequence's id, the hand
    // image is what moves.
    if (!container || !hand) return;
    platform::Tweens::Kill(*hand);
    container->node().setLocalScale(glm::vec3(scale));
    platform::Sequence sequence = platform::Tweens::NewSequence();
    sequence.SetId(*container);

    // Random whatever AppearInOrder says; the setters always leave one position.
    const glm::vec2 position =
        appearPositions.empty()
            ? glm::vec2(0)
            : appearPositions[platform::Random::Range(0, static_cast<int>(appearPositions.size()))];
    // The first cycle has no travel step; later ones begin by moving to the drawn position.
    if (!isFirst)
        if (platform::Tween move = MoveTo(position, duration)) sequence.Append(move);
    platform::CanvasGroup* group = canvasGroup();
    const bool restart = repeatType == Tarnwell::RepeatType::Restart;
    if (restart || repeatType == Tarnwell::RepeatType::PingPong) {
        if (restart && group) sequence.Append(platform::UiTweens::Fade(*group, 1, 0.15f));
        sequence.Append(platform::UiTweens::Scale(*hand, 0.8f * scale, 0.25f));
        // The wiggle fills `duration`. With the defaults and Restart, a cycle without travel lasts
        // 0.15 + 0.25 + 0.5 + 0.25 + 0.15 + 0.5 = 1.8.
        sequence.Append(platform::UiTweens::ShakeRotation(*hand, duration, {0, 0, 30}, 4, 90, true));
        sequence.Append(platform::UiTweens::Scale(*hand, scale, 0.25f));
        if (restart && group) sequence.Append(platform::UiTweens::Fade(*group, 0, 0.15f));
    }
    sequence.AppendInterval(delayBetweenLoops);
    sequence.OnComplete([this] { PlayHandAnimation(false); });
}

}  // namespace Tarnwell
