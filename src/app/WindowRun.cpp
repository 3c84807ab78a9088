/*
 * Opens a desktop window, builds the game scene and steps it by measured frame time until the
 * window closes, the game asks to quit or a requested picture has been taken. Process-wide state
 * such as services, input source and layout is set up first, and the scene and engine are built on
 * top of it. Each pass of the loop refits the layout, times the frame and hands that time to the
 * engine, which calls back into two lambdas for input and drawing. Teardown goes the other way:
 * engine and scene, statics, renderer, then the window.
 */
#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "game/flow/PendingUndo.h"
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
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/render/PictureRenderer.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"

namespace app {

int RunWindow(const Options& options) {
    std::string error;
    auto window = frontend::GameWindow::Open(options.width, options.height, "Crashroads", error);
    if (!window) {
        std::fprintf(stderr,
                     "crashroads: no display to open a window on (%s); run `crashroads --headless --scene "
                     "scenes/Game.json --level 0` to see the game played without one, or `crashroads --screenshot "
                     "out.png --level 0 --time 2` to see a level\n",
                     error.c_str());
        return 1;
    }
    platform::Statics::ResetAll();
    // Seeded from the clock, so runs differ from one another.
    platform::Random::InitState(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    platform::Services::UseFileBackends(platform::Application::dataFolder(), options.collector);
    // Every line, debug ones too, for a look after the run; the terminal stays quiet.
    if (platform::Application::CreateFolder(platform::Application::dataFolder()))
        platform::Log::OpenFile(platform::Application::dataFolder() / "crashroads.log");
    frontend::OpenAlAudioDevice::Install();
    // The desktop window is where the player may quit from the settings.
    platform::Application::setCanQuit(true);
    // The render lambda captures both by reference, so the sizes the loop reads each pass are the
    // ones it draws with.
    int width = 0, height = 0;
    bool failed = false;
    window->FramebufferSize(width, height);
    // The rules play in a 9:16 box in any window; the picture fills the window around it.
    platform::Screen::SetLayout(platform::ScreenLayout::Fit(width, height));
    {
        frontend::FrameRenderer renderer;
        renderer.SetContentFolder(options.content);
        platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(renderer));
        platform::PictureRenderer::Install(std::make_shared<frontend::GlPictureRenderer>());
        platform::Input::SetSource(std::make_shared<frontend::GlfwInput>(window->handle()));
        // Frame rate first: the 3D scene's resolution follows the frame times.
        renderer.UseResolutionPolicy();
        SceneSetup setup;
        {
            // The inner block ends the engine and scene while the renderer and the installed
            // services still exist.
            platform::Scene scene;
            if (!setup.Build(scene, options, /*previewWhenMissing=*/true)) {
                // This return skips the reset after the loop, so it needs its own, while the
                // renderer and window are still alive.
                platform::Statics::ResetAll();
                return 1;
            }
            platform::Engine engine(scene);
            engine.pollInput = [&] { setup.PollInput(scene); };
            engine.render = [&] {
                if (width <= 0 || height <= 0) return;  // minimised
                MaterialQuality::Prepare();
                renderer.Render(scene, platform::Screen::layout());
                renderer.target().BlitToDefault(width, height);
                window->SwapBuffers();
            };
            frontend::FramePacer pacer;
            while (!window->shouldClose() && !platform::Application::quitRequested()) {
                window->FramebufferSize(width, height);
                if (width > 0 && height > 0) {
                    const platform::ScreenLayout fitted = platform::ScreenLayout::Fit(width, height);
                    // Set only on a change, so a steady window size causes no new layout; a
                    // minimised window keeps its last one.
                    if (!(fitted == platform::Screen::layout())) platform::Screen::SetLayout(fitted);
                }
                const float delta = pacer.Pace();
                renderer.ObserveFrame(delta);
                engine.Frame(delta);
                // Takes a fixed step of 1/60 s, not the measured delta.
                RunPendingUndo(engine, 1.0f / 60.0f);
                // Checked after the frame has run, so with a time of 2 the capture comes after the
                // first frame that brings unscaled time to 2 s or more. One attempt ends the run,
                // and a failed one makes the exit code 1.
                if (!options.windowScreenshot.empty() && platform::Time::unscaledTimeAsDouble() >= options.time) {
                    if (!platform::Services::screenCapture().CaptureToFile(options.windowScreenshot)) failed = true;
                    break;
                }
            }
        }
        platform::Services::FlushAnalytics(2.0);
        // The input source and capture hold the window and the renderer: let go first.
        platform::Statics::ResetAll();
    }
    platform::Log::CloseFile();
    return failed ? 1 : 0;
}

}  // namespace app
