#include "game/economy/SaveNotice.h"

#include "game/economy/SaveService.h"
#include "platform/core/Time.h"

void SaveNotice::Update() {
    bool saving = SaveService::IsSaving();
    const double now = platform::Time::unscaledTimeAsDouble();
    // Space may come back while nothing is written: try the kept values now and then.
    if (!saving && now >= nextRetry) {
        nextRetry = now + retryInterval;
        saving = SaveService::Flush() && SaveService::IsSaving();
    }
    if (notice && notice->activeSelf() != !saving) notice->SetActive(!saving);
}
