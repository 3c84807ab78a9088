/*
 * Places the hand and sets its animator's speed, leaving the motion itself to the clip.
 */
#include "game/tutorial/EightSlideHandTutorial.h"

#include "platform/core/Node.h"
#include "platform/animation/Animator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tarnwell {

platform::Animator* EightSlideHandTutorial::Anim() {
    if (!anim) anim = node().GetComponentInChildren<platform::Animator>(true);
    return anim.get();
}

void EightSlideHandTutorial::SetDefaults() {
    // The base runs first so that the two values below replace its own.
    BaseHandTutorial::SetDefaults();
    duration = 1.5f;
    delayBetweenLoops = 0.5f;
}

// Running tweens are killed first, or they could overwrite the scale set here. A duration of 2
// gives speed 0.5; zero or less gives speed 0, which holds the clip still.
void EightSlideHandTutorial::PlayHandAnimation(bool) {
    if (handContainer) {
        platform::Tweens::Kill(*handContainer);
        handContainer->node().setLocalScale(glm::vec3(scale));
    }
    if (handImage) handImage->setAlpha(1);
    PlaceAt(AppearPosition());
    // A one-second clip then takes Duration seconds.
    if (platform::Animator* animator = Anim()) animator->speed = duration > 0 ? 1 / duration : 0;
}

}  // namespace Tarnwell
