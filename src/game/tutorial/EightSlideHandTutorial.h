#pragma once

#include "game/tutorial/BaseHandTutorial.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
}

namespace Tarnwell {

/// A hand that runs a figure eight: the path is an animation clip played by an
/// animator among the widget's descendants, and repeats by the clip's looping.
class EightSlideHandTutorial : public BaseHandTutorial {
public:
    platform::Ref<platform::Animator> anim;

    /// The animator; without an editor reference, found among the descendants on
    /// first use and kept.
    platform::Animator* Anim();

    void SetDefaults() override;
    void PlayHandAnimation(bool isFirst) override;
};

}  // namespace Tarnwell
