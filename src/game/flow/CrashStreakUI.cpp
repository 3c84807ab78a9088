#include "game/flow/CrashStreakUI.h"

#include "game/flow/UIManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

platform::StaticReset CrashStreakUI::reset([] { instance.Reset(); });

CrashStreakUI* CrashStreakUI::Instance() {
    if (!instance) {
        platform::Scene* scene = platform::Scene::Active();
        instance.Reset(scene ? scene->FindFirstObjectOfType<CrashStreakUI>() : nullptr);
    }
    return instance.get();
}

void CrashStreakUI::Awake() { instance.Reset(this); }

void CrashStreakUI::ResetCrash(bool force) {
    const float now = platform::Time::time();
    if (force || lastTapTime < now - 5) currentCount = 0;
    lastTapTime = now;
}

void CrashStreakUI::AddCrash() {
    if (UIManager* flow = UIManager::Instance()) flow->OnCrash();
    currentCount += 1;
    // The banner itself comes with the streak banner's own work.
}
