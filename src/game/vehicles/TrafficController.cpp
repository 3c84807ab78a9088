#include "game/vehicles/TrafficController.h"

#include "platform/core/Statics.h"

namespace {
platform::StaticReset reset([] { TrafficController::IsInputsBlocked = false; });
}  // namespace
