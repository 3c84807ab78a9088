#pragma once

#include "game/tutorial/BaseHandTutorial.h"

namespace Tarnwell {

/// A hand that taps at its positions in turn. It runs on real time, so it keeps
/// tapping over a frozen game.
class TapHandTutorial : public BaseHandTutorial {
public:
    void SetDefaults() override;
    /// One tap cycle, built anew each time; the next follows when it ends.
    void PlayHandAnimation(bool isFirst) override;
};

}  // namespace Tarnwell
