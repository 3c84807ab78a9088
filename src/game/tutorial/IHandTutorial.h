#pragma once

#include "game/tutorial/IPanel.h"

namespace Tarnwell {

/// Marks the hand tutorial widgets; the tutorial service finds widgets through it.
class IHandTutorial : public virtual IPanel {};

}  // namespace Tarnwell
