#include "game/tutorial/CarTutorial.h"

#include "game/vehicles/CarWithAI.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace {
platform::StaticReset reset([] { CarTutorial::IsCarTutorialActive = CarTutorial::IsReadyToTap = false; });
}  // namespace

void CarTutorial::OnDestroy() {
    platform::Time::setTimeScale(1);
    IsCarTutorialActive = false;
    IsReadyToTap = false;
}
