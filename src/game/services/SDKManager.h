#pragma once

#include "game/services/MonoSingleton.h"

/// Starts the analytics, social and second analytics SDKs when it is created.
class SDKManager : public MonoSingleton<SDKManager> {
public:
    /// The analytics SDK answered that its dependencies are available; the only gate
    /// for sending events.
    bool isAnalyticsInitialized = false;

    /// Asks the analytics SDK to check its dependencies; the answer arrives on the
    /// main thread in a later frame and sets isAnalyticsInitialized.
    void InitializeAnalytics();
    void InitializeSocial();
    void InitializeSecondAnalytics();

    void Awake() override;
};
