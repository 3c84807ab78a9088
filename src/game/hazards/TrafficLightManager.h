#pragma once

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Statics.h"

/// Holds the level-wide light callbacks; it has no behaviour of its own.
class TrafficLightManager : public platform::Component {
public:
    static platform::CallbackList<> OnTapSuccess;
    static platform::CallbackList<> OnTapRevert;

    /// True while OnTapSuccess has a subscriber.
    static bool IsLevelIncludesLight() { return !OnTapSuccess.Empty(); }

private:
    static platform::StaticReset reset;
};
