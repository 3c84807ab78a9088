#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "app/PreviewScene.h"
#include "frontend/window/UiClickRouter.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Ref.h"

namespace platform {
class Scene;
}

class UIManager;

namespace app {

/// Fills the scene that the window and the screenshot tool show, and plays the
/// player's part in it. The scene is the game's (`options.scene`, by default
/// scenes/Game.json under `options.content`); when that file does not exist, the
/// preview scene, with a one-line note. The game opens on its level menu; a level
/// asked for with `--level N` is started through the menu's play operation
/// (UIManager::OnPlay) once the menu has opened, as a player's press would.
class SceneSetup {
public:
    static constexpr const char* defaultScene = kGameScene;

    /// False when the scene exists but cannot be loaded (the loader has logged why),
    /// or it is a game without the level asked for (said on stderr).
    /// A missing scene file is an error too, unless `previewWhenMissing` (the window,
    /// which then shows the preview scene with a one-line note).
    bool Build(platform::Scene& scene, const Options& options, bool previewWhenMissing = false);
    /// The engine's `pollInput` hook: the pointer to the interface (clicks, list drags)
    /// and the start of the level asked for, in the frame after the menu opened. Keys
    /// are the game's own (Escape: EscapeKey; F12: UIManager).
    void PollInput(platform::Scene& scene);
    /// The run's material quality: `options.lowQuality` when given, for this run only,
    /// else the player's stored choice (SettingsPanel); with the stored sound and haptics.
    static void UseQuality(const Options& options);

    /// The game flow controller of a game scene; null for the preview.
    UIManager* flow() const { return flowController.get(); }
    /// Whether the level asked for has been started (true when none was asked for).
    bool levelStarted() const { return level < 0 || started; }
    /// Whether the level asked for is in play: started, and its content built.
    bool levelBuilt() const;
    frontend::UiClickRouter& router() { return pointer; }

private:
    std::unique_ptr<platform::AssetDatabase> assets;
    PreviewScene preview;
    frontend::UiClickRouter pointer;
    platform::Ref<UIManager> flowController;
    int level = -1;
    bool started = false;
    int polls = 0;
};

}  // namespace app
