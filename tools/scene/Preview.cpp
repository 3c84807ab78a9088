// crashroads-scene-preview: draws the game scene's screens offscreen to PNG files
// so the interface can be looked at without a window: the menu, the settings, the
// skins (the top of the list and its end), a level, its pause panel, the win screen and the lose screen.
//
//   crashroads-scene-preview [--content DIR] [--scene FILE] [--out DIR] [--width W] [--height H]
//
// --content defaults to the content folder the build made, --out to a folder in the build tree.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "frontend/gl/EglContext.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlPictureRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "game/GameTypes.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/PausePanel.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/render/PictureRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRaycaster.h"

namespace {

const char* const kAbout =
    "  Draws the game scene's screens offscreen to menu.png, settings.png, skins.png, skins-end.png, game.png,\n"
    "  undo-refused.png (UNDO pressed without gold), pause.png, win.png, lose.png and\n"
    "  lose-short.png (short of the skip's price, SKIP pressed) in DIR.\n";

struct PreviewOptions {
    std::string content = platform::DefaultContentFolder();
    std::string scene = "scenes/Game.json";
    std::string out = CRASHROADS_PREVIEW_FOLDER;
    std::string data;
    int width = 540;
    int height = 960;
    platform::CommandLine::ToolAsks asks;
};

/// Non-empty text, or a whole number of pixels.
std::function<bool(const std::string&, std::string&)> Text(const std::string& flag, std::string& field) {
    return [flag, &field](const std::string& value, std::string& error) {
        if (value.empty()) {
            error = flag + " needs a value";
            return false;
        }
        field = value;
        return true;
    };
}

platform::CommandLine::Apply Pixels(const std::string& flag, int& field) {
    return platform::CommandLine::Whole(field, 16, 8192, flag + " needs a whole number of pixels from 16 to 8192");
}

platform::CommandLine Table(PreviewOptions& o) {
    platform::CommandLine line = platform::CommandLine::ForTool(o.asks);
    line.Add("--content", {"DIR"}, "the content folder (default: the content the build made)",
             Text("--content", o.content));
    line.Add("--scene", {"FILE"}, "the game scene (default scenes/Game.json)", Text("--scene", o.scene));
    line.Add("--out", {"DIR"}, "the folder the pictures go to (default " CRASHROADS_PREVIEW_FOLDER ")",
             Text("--out", o.out));
    line.Add("--width", {"W"}, "width in pixels (default 540)", Pixels("--width", o.width));
    line.Add("--height", {"H"}, "height in pixels (default 960)", Pixels("--height", o.height));
    line.Add("--data", {"DIR"},
             "reads the progress saved there (the game's own --data folder) and keeps what the pictured steps "
             "change; without it the screens show a fresh install",
             Text("--data", o.data));
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    PreviewOptions options;
    if (const auto exit = Table(options).ParseForTool(argc, argv, "crashroads-scene-preview", kAbout, options.asks))
        return *exit;
    std::string error;
    const std::string& content = options.content;
    const std::string& scenePath = options.scene;
    const int width = options.width, height = options.height;
    std::error_code made;
    std::filesystem::create_directories(options.out, made);
    if (made) {
        std::fprintf(stderr, "crashroads-scene-preview: cannot make the folder %s: %s\n", options.out.c_str(),
                     made.message().c_str());
        return 1;
    }
    platform::Statics::ResetAll();
    platform::Random::InitState(1);
    platform::Screen::SetSize(width, height);
    if (!options.data.empty()) {
        platform::Application::SetDataFolder(options.data);
        platform::Services::UseFileBackends(options.data);
    }
    auto context = frontend::EglContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "crashroads-scene-preview: cannot render offscreen: %s\n", error.c_str());
        return 1;
    }
    RegisterGameTypes(platform::TypeRegistry::Global());
    int status = 0;
    {
        frontend::FrameRenderer renderer;
        renderer.SetContentFolder(content);
        platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(renderer));
        platform::PictureRenderer::Install(std::make_shared<frontend::GlPictureRenderer>());
        platform::AssetDatabase assets(content);
        platform::Scene scene;
        platform::Engine engine(scene);
        if (!assets.Instantiate(scenePath, scene)) return 1;
        UIManager* flow = scene.FindFirstObjectOfType<UIManager>();
        if (!flow) {
            std::fprintf(stderr, "crashroads-scene-preview: %s holds no UIManager\n", scenePath.c_str());
            return 1;
        }
        engine.render = [&] { renderer.Render(scene, width, height); };
        auto shot = [&](const char* name, double seconds) {
            engine.RunFor(seconds, 1.0f / 60.0f);
            const std::filesystem::path file = std::filesystem::path(options.out) / (std::string(name) + ".png");
            if (!platform::Services::screenCapture().CaptureToFile(file)) status = 1;
            else std::printf("%s\n", file.string().c_str());
        };
        shot("menu", 0.2);
        if (auto* settings = scene.FindFirstObjectOfType<SettingsPanel>()) {
            settings->Open();
            shot("settings", 0.1);
            settings->Close();
        }
        flow->customizationManager->SetActive(true);
        shot("skins", 0.2);
        // The end of the skins' list, where the last ones wait.
        if (platform::Node* grid = flow->customizationManager->buttonParent.get(); grid && grid->parent())
            if (auto* view = grid->parent()->GetComponent<platform::ScrollRect>()) {
                view->setVerticalNormalizedPosition(0);
                shot("skins-end", 0.2);
                view->setVerticalNormalizedPosition(1);
            }
        flow->customizationManager->SetActive(false);
        flow->playButton->Click();
        shot("game", 1.5);
        // A press as the player makes it, through the interface's hit test.
        auto press = [&](platform::Button* button) {
            const platform::RectTransform* rect =
                button ? button->node().GetComponent<platform::RectTransform>() : nullptr;
            if (rect) platform::UiRaycaster::Click(scene, rect->screenRect().center());
        };
        // The first level starts without gold: UNDO is closed and says why.
        press(flow->undoButton.get());
        shot("undo-refused", 0.15);
        if (auto* pause = scene.FindFirstObjectOfType<PausePanel>(); pause && pause->Open()) {
            shot("pause", 0.1);
            pause->Resume();
        }
        // The end screens through the flow itself, whatever the level's cars do: the
        // win screen once its bar has filled, the lose screen once it shows.
        flow->Win();
        shot("win", 4.6);
        // On as a player goes: the gold, the next level, and that one lost.
        flow->get->Click();
        engine.RunFor(3, 1.0f / 60.0f);
        flow->Lose();
        shot("lose", 1.3);
        // Again short of the skip's price: the lose screen shows SKIP closed and, pressed, why.
        if (flow->goldCurrency) flow->goldCurrency->AddCurrency(flow->skipLevelCost - 1 - flow->goldCurrency->Amount());
        flow->LoseRaplay();
        engine.RunFor(0.5, 1.0f / 60.0f);
        flow->Lose();
        engine.RunFor(1.3, 1.0f / 60.0f);
        press(flow->skipLevel.get());
        shot("lose-short", 0.15);
        platform::Routines::Clear();
    }
    platform::Statics::ResetAll();
    return status;
}
