#include "game/services/SDKManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/SdkStartup.h"
#include "platform/services/Services.h"

void SDKManager::Awake() {
    MonoSingleton<SDKManager>::Awake();
    // A duplicate whose node the base step has just ordered destroyed starts them too.
    InitializeAnalytics();
    InitializeSocial();
    InitializeSecondAnalytics();
}

void SDKManager::InitializeAnalytics() {
    // The answer can come after this manager is gone (a duplicate is destroyed at the
    // end of its first frame): it must not write into a dead component.
    const platform::Ref<SDKManager> self(this);
    platform::Services::analytics().CheckAndFixDependencies([self](platform::DependencyStatus status) {
        if (!self) return;
        if (status == platform::DependencyStatus::Available) {
            self->isAnalyticsInitialized = true;
            return;
        }
        platform::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                                 platform::DependencyStatusName(status),
                             self.get());
        self->isAnalyticsInitialized = false;
    });
}

void SDKManager::InitializeSocial() { platform::SdkStartup::InitializeSocial(); }

void SDKManager::InitializeSecondAnalytics() { platform::SdkStartup::InitializeSecondAnalytics(); }
