#pragma once

namespace platform {

/// Start-up of the SDKs that only need starting on this platform: the social SDK and
/// the second analytics SDK. Each start writes one information line and is counted.
class SdkStartup {
public:
    static void InitializeSocial();
    static void InitializeSecondAnalytics();
    static int socialStarts() { return social; }
    static int secondAnalyticsStarts() { return secondAnalytics; }

private:
    friend struct SdkStartupReset;
    static inline int social = 0;
    static inline int secondAnalytics = 0;
};

}  // namespace platform
