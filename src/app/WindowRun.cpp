#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/PendingUndo.h"
#include "app/SceneSetup.h"
#include "frontend/audio/OpenAlAudioDevice.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlPictureRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "frontend/window/FramePacer.h"
#include "frontend/window/GameWindow.h"
#include "frontend/window/GlfwInput.h"
#include "game/shader/MaterialQuality.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PortraitBox.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/render/PictureRenderer.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"

namespace app {

int RunWindow(const Options& options) {
    std::string error;
    auto window = frontend::GameWindow::Open(frontend::GameWindow::defaultWidth, frontend::GameWindow::defaultHeight,
                                             "Crashroads", error);
    if (!window) {
        std::fprintf(stderr,
                     "crashroads: no display to open a window on (%s); run `crashroads --headless --scene "
                     "scenes/Game.json --level 0` to see the game played without one, or `crashroads --screenshot "
                     "out.png --level 0 --time 2` to see a level\n",
                     error.c_str());
        return 1;
    }
    platform::Statics::ResetAll();
    platform::Random::InitState(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    platform::Services::UseFileBackends(platform::Application::dataFolder(), options.collector);
    // Every line, debug ones too, for a look after the run; the terminal stays quiet.
    if (platform::Application::CreateFolder(platform::Application::dataFolder()))
        platform::Log::OpenFile(platform::Application::dataFolder() / "crashroads.log");
    frontend::OpenAlAudioDevice::Install();
    // The desktop window is where the player may quit from the settings.
    platform::Application::setCanQuit(true);
    int width = 0, height = 0;
    window->FramebufferSize(width, height);
    // The game keeps its portrait shape in any window: it draws and reads the pointer
    // in a 9:16 box, with bars beside it.
    platform::PortraitBox box = platform::PortraitBox::Fit(width, height);
    platform::Screen::SetSize(box.width, box.height);
    {
        frontend::FrameRenderer renderer;
        renderer.SetContentFolder(options.content);
        platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(renderer));
        platform::PictureRenderer::Install(std::make_shared<frontend::GlPictureRenderer>());
        platform::Input::SetSource(std::make_shared<frontend::GlfwInput>(window->handle()));
        platform::Input::SetScreenBox(box);
        SceneSetup setup;
        {
            platform::Scene scene;
            if (!setup.Build(scene, options, /*previewWhenMissing=*/true)) {
                platform::Statics::ResetAll();
                return 1;
            }
            platform::Engine engine(scene);
            engine.pollInput = [&] { setup.PollInput(scene); };
            engine.render = [&] {
                if (width <= 0 || height <= 0) return;  // minimised
                MaterialQuality::Prepare();
                renderer.Render(scene, box.width, box.height);
                renderer.Compose(box, width, height);
                renderer.target().BlitToDefault(width, height);
                window->SwapBuffers();
            };
            frontend::FramePacer pacer;
            while (!window->shouldClose() && !platform::Application::quitRequested()) {
                window->FramebufferSize(width, height);
                if (width > 0 && height > 0) {
                    const platform::PortraitBox fitted = platform::PortraitBox::Fit(width, height);
                    if (fitted.width != box.width || fitted.height != box.height || fitted.x != box.x || fitted.y != box.y) {
                        box = fitted;
                        platform::Screen::SetSize(box.width, box.height);
                        platform::Input::SetScreenBox(box);
                    }
                }
                engine.Frame(pacer.Pace());
                RunPendingUndo(engine, 1.0f / 60.0f);
            }
        }
        platform::Services::FlushAnalytics(2.0);
        // The input source and capture hold the window and the renderer: let go first.
        platform::Statics::ResetAll();
    }
    platform::Log::CloseFile();
    return 0;
}

}  // namespace app
