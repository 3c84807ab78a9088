// crashroads-scene-preview: draws the game scene's screens offscreen to PNG files
// so the interface can be looked at without a window: the menu, the skins, a level,
// its win screen and a lost level's screen.
//
//   crashroads-scene-preview [--content DIR] [--scene FILE] [--out DIR] [--width W] [--height H]
//
// --content defaults to the content folder the build made.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/gl/EglContext.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "game/GameTypes.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/UIManager.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/routine/Routine.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

namespace {

CarWithAI* CarNamed(platform::Scene& scene, const std::string& name) {
    for (CarWithAI* car : scene.FindObjectsOfType<CarWithAI>())
        if (car->node().name == name) return car;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = platform::DefaultContentFolder(), scenePath = "scenes/Game.json", out = ".";
    int width = 540, height = 960;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--content") content = argv[i + 1];
        else if (arg == "--scene") scenePath = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
        else if (arg == "--width") width = std::atoi(argv[i + 1]);
        else if (arg == "--height") height = std::atoi(argv[i + 1]);
    }
    platform::Statics::ResetAll();
    platform::Random::InitState(1);
    platform::Screen::SetSize(width, height);
    std::string error;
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
            const std::filesystem::path file = std::filesystem::path(out) / (std::string(name) + ".png");
            if (!platform::Services::screenCapture().CaptureToFile(file)) status = 1;
            else std::printf("%s\n", file.string().c_str());
        };
        shot("menu", 0.2);
        flow->customizationManager->SetActive(true);
        shot("skins", 0.2);
        flow->customizationManager->SetActive(false);
        flow->playButton->Click();
        shot("game", 0.9);
        if (CarWithAI* car = CarNamed(scene, "Waiting")) car->OnTap();
        shot("crash", 0.6);
        shot("win", 4.6);
        flow->Menu();
        engine.RunFor(0.1, 1.0f / 60.0f);
        flow->OnPlay(1);  // the stand-in catalogue's one-move level: a tap that cannot win
        engine.RunFor(1.5, 1.0f / 60.0f);
        for (CarWithAI* car : scene.FindObjectsOfType<CarWithAI>())
            if (flow->MoveCount > 0 && !car->IsCrashed) car->OnTap();
        shot("lose", 9);
        platform::Routines::Clear();
    }
    platform::Statics::ResetAll();
    return status;
}
