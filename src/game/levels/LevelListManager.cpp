#include "game/levels/LevelListManager.h"

#include <string>

#include "game/levels/LevelContent.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"

void LevelListManager::Awake() { platform::Application::setTargetFrameRate(60); }

namespace {
void SetActive(const platform::Ref<platform::Node>& node, bool value) {
    if (node) node->SetActive(value);
}
}  // namespace

LevelContent* LevelListManager::CreateLevel(std::int32_t level) {
    // At once, not at the end of the frame: the old cars, slots and spawn loop must
    // be gone before the new level's creation steps run.
    if (LevelContent* old = currentLevel.get()) platform::DestroyImmediate(&old->node());
    currentLevel.Reset();

    const LevelContentContainer& entry = LevelList.at(static_cast<std::size_t>(level));
    currentLevel.Reset(entry.LevelContent.Instantiate(*scene()));
    if (!currentLevel) {
        platform::Log::Error(node().name + ": level " + std::to_string(level) + " has no LevelContent template", this);
        return nullptr;
    }
    LevelContent& created = *currentLevel;

    for (const auto& env : envList) SetActive(env, false);
    for (const auto& detail : detailListIn) SetActive(detail, false);
    for (const auto& detail : detailListOut) SetActive(detail, true);
    SetActive(envList.at(static_cast<std::size_t>(created.EnvironmentIndex)), true);
    for (std::int32_t i : created.IncludeIndices) SetActive(detailListIn.at(static_cast<std::size_t>(i)), true);
    for (std::int32_t i : created.OutIndices) SetActive(detailListOut.at(static_cast<std::size_t>(i)), false);
    return &created;
}
