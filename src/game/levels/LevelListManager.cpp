/*
 * Swaps the level in the scene for another from the catalogue and keeps the shared scenery in step
 * with it. A template can be read ahead with ReadLevelPart until IsLevelRead turns true, after
 * which PrepareLevel builds its costly parts on the template itself. CreateLevel does not require
 * either step; it copies the template and switches the scenery. The level being shown is held in
 * currentLevel, which RemoveLevel empties and CreateLevel fills.
 */
#include "game/levels/LevelListManager.h"

#include <string>

#include "game/levels/LevelContent.h"
#include "game/road/RoadSurface.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ProceduralModel.h"
#include "platform/services/Application.h"
#include "platform/spline/SplinePath.h"

void LevelListManager::Awake() { platform::Application::setTargetFrameRate(60); }

namespace {
// Null entries are passed over, so a scenery list may hold empty places without shifting the
// indices of the others.
void SetActive(const platform::Ref<platform::Node>& node, bool value) {
    if (node) node->SetActive(value);
}
}  // namespace

void LevelListManager::RemoveLevel() {
    // Gone at once, but its memory is given back a frame later: the frame that replaces
    // a level has the next one to build.
    if (LevelContent* old = currentLevel.get()) {
        // The delayed freeing is done by the scene, so a level that belongs to none is destroyed
        // directly instead.
        if (platform::Scene* where = old->scene()) {
            where->DestroyImmediateFreeingLater(old->node());
        } else {
            platform::DestroyImmediate(&old->node());
        }
    }
    // Emptied here so that a CreateLevel which fails after this point leaves no current level
    // behind.
    currentLevel.Reset();
}

void LevelListManager::ReadLevelPart(std::int32_t level) {
    if (level < 0 || static_cast<std::size_t>(level) >= LevelList.size()) return;
    // Each call advances the template by one ReadStep; a caller repeats it, for example once a
    // frame, until IsLevelRead returns true.
    if (const auto& templ = LevelList[static_cast<std::size_t>(level)].LevelContent.asset()) templ->ReadStep();
}

bool LevelListManager::IsLevelRead(std::int32_t level) const {
    // An index outside the list counts as read, so a caller waiting for this to turn true does not
    // wait for ever: with 10 levels, index 10 gives true at once.
    if (level < 0 || static_cast<std::size_t>(level) >= LevelList.size()) return true;
    const auto& templ = LevelList[static_cast<std::size_t>(level)].LevelContent;
    return !templ.asset() || !templ.asset()->readPending();
}

bool LevelListManager::PrepareLevel(std::int32_t level, int part) {
    // The range is tested again because IsLevelRead also returns true for indices outside the
    // list.
    if (!IsLevelRead(level) || level < 0 || static_cast<std::size_t>(level) >= LevelList.size()) return false;
    LevelContent* content = LevelList[static_cast<std::size_t>(level)].LevelContent.get();
    if (!content) return false;
    platform::Node& tree = content->node();
    switch (part) {
        case 0:
            // The length itself is discarded; it is asked for so that the path builds its tables
            // now. Passing true takes in inactive nodes as well.
            for (const platform::SplinePath* path : tree.GetComponentsInChildren<platform::SplinePath>(true))
                (void)path->length();
            return true;
        case 1:
            for (RoadSurface* surface : tree.GetComponentsInChildren<RoadSurface>(true)) surface->Prepare();
            return true;
        case 2:
            for (platform::ProceduralModel* model : tree.GetComponentsInChildren<platform::ProceduralModel>(true))
                model->Prepare();
            return true;
        case 3:
            // Asked for only so that the physics world exists before the level starts. Without a
            // scene the part still counts as done, and the caller moves on.
            if (platform::Scene* where = scene()) where->GetSystem<platform::PhysicsWorld>();
            return true;
        default:
            // Ends a caller that counts parts upwards: 0 to 3 return true, 4 returns false.
            return false;
    }
}

LevelContent* LevelListManager::CreateLevel(std::int32_t level) {
    // At once, not at the end of the frame: the old cars, slots and spawn loop must
    // be gone before the new level's creation steps run.
    RemoveLevel();

    // Bad indices are content faults: the design aborts the creation here, with the
    // old level already gone. We log them and carry on without crashing the game.
    if (level < 0 || static_cast<std::size_t>(level) >= LevelList.size()) {
        platform::Log::Error(node().name + ": level " + std::to_string(level) + " is outside the catalogue of " +
                                 std::to_string(LevelList.size()) + " levels",
                             this);
        return nullptr;
    }
    const LevelContentContainer& entry = LevelList[static_cast<std::size_t>(level)];
    currentLevel.Reset(entry.LevelContent.Instantiate(*scene()));
    if (!currentLevel) {
        platform::Log::Error(node().name + ": level " + std::to_string(level) + " has no LevelContent template", this);
        return nullptr;
    }
    LevelContent& created = *currentLevel;

    // A bad index is logged and skipped, so the remaining scenery is still switched and the level
    // is still returned.
    auto setListed = [&](const auto& list, std::int32_t index, bool active, const char* listName) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            platform::Log::Error(node().name + ": level " + std::to_string(level) + " names " + listName + " index " +
                                     std::to_string(index) + ", outside its " + std::to_string(list.size()) +
                                     " entries",
                                 this);
            return;
        }
        SetActive(list[static_cast<std::size_t>(index)], active);
    };
    // All scenery goes back to its defaults before the level's own choices apply, or those of the
    // previous level would linger. If the last level included detail 2 and this one lists only 0,
    // detail 2 goes off here and 0 comes on below.
    for (const auto& env : envList) SetActive(env, false);
    for (const auto& detail : detailListIn) SetActive(detail, false);
    for (const auto& detail : detailListOut) SetActive(detail, true);
    setListed(envList, created.EnvironmentIndex, true, "environment");
    for (std::int32_t i : created.IncludeIndices) setListed(detailListIn, i, true, "included detail");
    for (std::int32_t i : created.OutIndices) setListed(detailListOut, i, false, "left-out detail");
    return &created;
}
