/*
 * Runs the game without a window and draws it in an offscreen GL context. Open has to succeed
 * before any frame is run, because the frame methods use the engine, scene and renderer unchecked.
 * Advance steps frames undrawn, DrawFrame steps one more and draws it, and Capture then saves
 * through the service that Open installed. The destructor takes it all down in an order that keeps
 * each object alive as long as another refers to it.
 */
#include "app/OffscreenGame.h"

#include <algorithm>
#include <cmath>

#include "game/flow/PendingUndo.h"
#include "platform/core/Printable.h"
#include "frontend/gl/EglContext.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlPictureRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "game/shader/MaterialQuality.h"
#include "platform/engine/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/input/Input.h"
#include "platform/render/PictureRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"

namespace app {

// Defined here, where the types behind the unique_ptr members are complete; the header only
// forward-declares them.
OffscreenGame::OffscreenGame() = default;

OffscreenGame::~OffscreenGame() {
    // The engine was made with a reference to the scene, so it goes first.
    gameEngine.reset();
    gameScene.reset();
    // Routines still waiting (a level's spawn loop) hold their frames; the capture
    // service holds the renderer: let go of both before the renderer goes.
    platform::Routines::Clear();
    platform::Input::Reset();
    platform::Statics::ResetAll();
    frameRenderer.reset();
    // Last, because releasing GL objects needs their context.
    context.reset();
}

bool OffscreenGame::Open(const Options& given, std::string& error) {
    options = given;
    platform::Statics::ResetAll();
    platform::Random::InitState(options.seed);
    // As in a window: the play area in a 9:16 box, the picture over the whole frame.
    platform::Screen::SetLayout(platform::ScreenLayout::Fit(options.width, options.height));
    if (!options.data.empty()) {
        // A real save shows what a player with it sees (progress, gold, the save notice).
        platform::Application::SetDataFolder(options.data);
        if (!platform::Application::CreateFolder(options.data)) {
            error = "cannot create the data folder " + platform::Quoted(options.data, 300);
            return false;
        }
        platform::Services::UseFileBackends(options.data, options.collector);
    }
    context = frontend::EglContext::Create(error);
    if (!context) {
        // Create has put its reason into error, which is wrapped here rather than replaced.
        error = "cannot render offscreen: " + error;
        return false;
    }
    frameRenderer = std::make_unique<frontend::FrameRenderer>();
    frameRenderer->SetContentFolder(options.content);
    platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(*frameRenderer));
    platform::PictureRenderer::Install(std::make_shared<frontend::GlPictureRenderer>());
    script = std::make_shared<dev::TapScript>();
    // Taps are read against the whole frame, the same width and height the layout was fitted to,
    // not against the play area's box.
    if (!script->AddAll(options.taps, options.tapsFile, options.width, options.height, error)) return false;
    platform::Input::SetSource(script);
    gameScene = std::make_unique<platform::Scene>();
    // Services, renderer and input are in place by now, so whatever the scene does while it is
    // built can already use them.
    if (!sceneSetup.Build(*gameScene, options)) {
        error = "cannot show " + (options.scene.empty() ? std::string(SceneSetup::defaultScene) : options.scene);
        return false;
    }
    gameEngine = std::make_unique<platform::Engine>(*gameScene);
    // The callback holds this object's address, which stays valid because the class can be neither
    // copied nor moved.
    gameEngine->pollInput = [this] { sceneSetup.PollInput(*gameScene); };
    return true;
}

int OffscreenGame::FramesFor() const {
    // The small subtraction absorbs rounding: a quotient of 60.0000001 makes 60 frames, not 61,
    // while 60.5 makes 61. A time of 0 gives 0, raised to 1 below. With a level asked for and a
    // flow present, 60 becomes 61.
    const int frames = static_cast<int>(std::ceil(options.time / options.frameTime - 1e-6));
    return std::max(1, frames) + (options.level >= 0 && sceneSetup.flow() ? 1 : 0);
}

void OffscreenGame::Advance(int frames) {
    // With no render callback, the frames here and in an undo advance the game without drawing.
    gameEngine->render = nullptr;
    for (int i = 0; i < frames; ++i) {
        gameEngine->Frame(options.frameTime);
        RunPendingUndo(*gameEngine, options.frameTime);
    }
}

void OffscreenGame::DrawFrame() {
    // Set for this one frame and cleared again. Materials are prepared right before drawing, after
    // the frame had its chance to show new ones. A pending undo is left to Advance.
    gameEngine->render = [this] {
        MaterialQuality::Prepare();
        frameRenderer->Render(*gameScene, platform::Screen::layout());
    };
    gameEngine->Frame(options.frameTime);
    gameEngine->render = nullptr;
}

bool OffscreenGame::Capture(const std::string& file) {
    return platform::Services::screenCapture().CaptureToFile(file);
}

}  // namespace app
