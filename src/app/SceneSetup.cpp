/*
 * Loads the chosen scene file, or builds the preview in its place, and then acts for the player
 * frame by frame. Build comes first and records the flow controller and the level asked for;
 * PollInput, called once per frame, routes the pointer and starts that level; levelBuilt tells
 * whether it is in play.
 */
#include "app/SceneSetup.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Printable.h"
#include "game/GameTypes.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelListManager.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace app {

bool SceneSetup::Build(platform::Scene& scene, const Options& options, bool previewWhenMissing) {
    UseQuality(options);
    const std::string file = options.scene.empty() ? std::string(defaultScene) : options.scene;
    std::error_code error;
    // With the error_code overload a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(options.content) / file, error)) {
        if (!previewWhenMissing) {
            std::fprintf(stderr, "crashroads: no %s under %s\n", file.c_str(),
                         platform::Quoted(options.content, 300).c_str());
            return false;
        }
        std::printf("crashroads: no %s under %s: showing the preview scene\n", file.c_str(), options.content.c_str());
        preview.Build(scene);
        return true;
    }
    RegisterGameTypes(platform::TypeRegistry::Global());
    // The scene's copies do not own the sprites and sounds they name: the database does.
    assets = std::make_unique<platform::AssetDatabase>(options.content);
    if (!assets->Instantiate(file, scene)) return false;
    UIManager* found = scene.FindFirstObjectOfType<UIManager>();
    flowController.Reset(found);
    // Set only for a loaded scene: the preview leaves it at -1, so no level is awaited there.
    level = options.level;
    if (level >= 0) {
        // Without a controller or a level list the count is 0, which refuses any level asked for.
        const int count = found && found->levelListManager ? static_cast<int>(found->levelListManager->LevelList.size()) : 0;
        if (level >= count) {
            std::fprintf(stderr, "crashroads: --level %d: %s has %d levels (0 to %d)\n", level, file.c_str(), count,
                         count - 1);
            return false;
        }
    }
    return true;
}

void SceneSetup::UseQuality(const Options& options) {
    // Tests whether a choice was given, not its value: false means High.
    if (options.lowQuality)
        SettingsPanel::qualityForRun = *options.lowQuality ? MaterialQuality::Level::Low : MaterialQuality::Level::High;
    else
        SettingsPanel::qualityForRun.reset();
    // Scenes without the settings panel (the preview, test scenes) follow it too.
    SettingsPanel::ApplyStored();
}

bool SceneSetup::levelBuilt() const {
    if (level < 0) return true;
    const UIManager* f = flowController.get();
    // CurrentLevel is static, so it counts only after this object has started its level.
    return started && f && f->levelContent && UIManager::CurrentLevel == level;
}

void SceneSetup::PollInput(platform::Scene& scene) {
    ++polls;
    pointer.Route(scene);
    UIManager* f = flowController.get();
    if (!f) return;
    // The menu opens in the first frame (UIManager's Start); play from the second on.
    if (level >= 0 && !started && polls >= 2) {
        // Set before the call so that OnPlay is asked for only once.
        started = true;
        f->OnPlay(level);
    }
}

}  // namespace app
