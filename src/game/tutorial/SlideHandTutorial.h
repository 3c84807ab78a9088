#pragma once

#include "game/tutorial/BaseHandTutorial.h"

namespace Tarnwell {

/// A hand that slides to `To`, optionally pressing before and after the slide.
class SlideHandTutorial : public BaseHandTutorial {
public:
    glm::vec2 to{200, 0};
    bool hasTapAnimation = true;

    glm::vec2 To() const { return to; }
    void SetTo(glm::vec2 value) { to = value; }
    bool HasTapAnimation() const { return hasTapAnimation; }
    void SetHasTapAnimation(bool value) { hasTapAnimation = value; }

    void SetDefaults() override;
    /// Game time; Restart snaps back each cycle, PingPong slides back.
    void PlayHandAnimation(bool isFirst) override;
};

}  // namespace Tarnwell
