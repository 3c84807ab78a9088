#pragma once

#include "platform/core/Component.h"

namespace platform {

/// Clips everything below its node to its node's rectangle (the scroll list's
/// viewport): outside it nothing is drawn and nothing is hit. Off while disabled.
class RectMask : public Component {};

}  // namespace platform
