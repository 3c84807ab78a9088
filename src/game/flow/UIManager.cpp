#include "game/flow/UIManager.h"

#include <string>

#include "platform/core/Scene.h"

platform::StaticReset UIManager::reset([] { instance.Reset(); });

UIManager* UIManager::Instance() {
    if (!instance) {
        platform::Scene* scene = platform::Scene::Active();
        instance.Reset(scene ? scene->FindFirstObjectOfType<UIManager>() : nullptr);
    }
    return instance.get();
}

void UIManager::UseMove() {
    MoveCount -= 1;
    if (MoveCountText) MoveCountText->text = std::to_string(MoveCount);
    // The 5 s out-of-moves check armed by the last move comes with the win and loss rules.
}

void UIManager::OnCrash() {
    CrashCount += 1;
    UpadateCrashText();
}

void UIManager::UpadateCrashText() {
    if (crashCountText) crashCountText->text = std::to_string(CrashCount) + "/" + std::to_string(crashTarget);
}

void UIManager::CheckWin() {}
