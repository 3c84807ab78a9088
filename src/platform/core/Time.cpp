#include "platform/core/Time.h"

#include "platform/core/Statics.h"

namespace platform {

namespace {
StaticReset reset([] { Time::Reset(); });
}

void Time::BeginFrame(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    unscaledDeltaTimeValue = realDelta;
    unscaledTimeValue += realDelta;
    deltaTimeValue = realDelta * timeScaleValue;
    timeValue += deltaTimeValue;
    ++frameCountValue;
}

bool Time::BeginFixedStep() {
    // A small tolerance keeps float-sized frame deltas from dropping a step that
    // is due by rounding alone (50 frames of 0.02 s must give 50 steps).
    if (fixedTimeValue + fixedDeltaTimeValue > timeValue + 1e-7) return false;
    fixedTimeValue += fixedDeltaTimeValue;
    inFixedStep = true;
    return true;
}

void Time::Reset() {
    timeValue = unscaledTimeValue = fixedTimeValue = 0;
    deltaTimeValue = unscaledDeltaTimeValue = 0;
    fixedDeltaTimeValue = 0.02f;
    timeScaleValue = 1;
    frameCountValue = 0;
    inFixedStep = false;
}

}  // namespace platform
