#pragma once

#include "game/tutorial/BaseHandTutorial.h"

namespace Tarnwell {

/// A text banner that scales in and out, without a hand.
class HeaderTextTutorial : public BaseHandTutorial {
public:
    /// Only its own defaults: the repeat type, the pause between loops and the
    /// order flag keep the template's values.
    void SetDefaults() override;
    void PlayHandAnimation(bool) override {}

protected:
    void PreAppear() override;
    void PreDisappear() override;
};

}  // namespace Tarnwell
