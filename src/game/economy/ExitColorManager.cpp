/*
 * Deals out colours from colorList through a static index that rises by one per call, with the
 * current level shifting the starting point.
 */
#include "game/economy/ExitColorManager.h"

#include "game/flow/UIManager.h"
#include "game/services/SceneInstance.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

platform::StaticReset ExitColorManager::reset([] {
    lastGivedColorIndex = -1;
    instance.Reset();
});

ExitColorManager* ExitColorManager::Instance() { return SceneInstance(instance); }

void ExitColorManager::Awake() { instance.Reset(this); }

platform::Color ExitColorManager::GetNewColor() {
    lastGivedColorIndex += 1;
    const int count = static_cast<int>(colorList.size());
    // An empty list also ends here, before the modulo by count could divide by zero.
    if (lastGivedColorIndex >= count) {
        platform::Log::Error("there is no new color", this);
        return platform::Color(1, 1, 1, 1);
    }
    // With 5 colours at level 7 the calls pick entries 2, 3, 4, 0 and 1.
    return colorList[static_cast<std::size_t>((UIManager::CurrentLevel + lastGivedColorIndex) % count)];
}
