/*
 * Each start bumps a counter and logs a line; a StaticReset callback zeroes both counters.
 */
#include "platform/services/SdkStartup.h"

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace platform {

// The friend that SdkStartup names, giving the reset callback a way to its private counters.
struct SdkStartupReset {
    static void Reset() { SdkStartup::social = SdkStartup::secondAnalytics = 0; }
};

namespace {
StaticReset reset([] { SdkStartupReset::Reset(); });
}

void SdkStartup::InitializeSocial() {
    ++social;
    Log::Info("Social SDK initialized (no social service on this platform)");
}

void SdkStartup::InitializeSecondAnalytics() {
    ++secondAnalytics;
    Log::Info("Second analytics SDK initialized (no second analytics service on this platform)");
}

}  // namespace platform
