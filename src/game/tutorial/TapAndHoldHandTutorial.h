#pragma once

#include "game/tutorial/BaseHandTutorial.h"

namespace Tarnwell {

/// A hand that presses, wiggles and lets go at a random one of its positions.
class TapAndHoldHandTutorial : public BaseHandTutorial {
public:
    void SetDefaults() override;
    /// One press cycle on game time, built anew each time.
    void PlayHandAnimation(bool isFirst) override;
};

}  // namespace Tarnwell
