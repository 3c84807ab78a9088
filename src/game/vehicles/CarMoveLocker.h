#pragma once

#include "platform/core/Component.h"

/// Marker component; it carries no data and does nothing.
class CarMoveLocker : public platform::Component {};
