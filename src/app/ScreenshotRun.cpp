#include "app/ScreenshotRun.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "app/SceneSetup.h"
#include "frontend/gl/EglContext.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "frontend/window/UiClickRouter.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/services/Services.h"

namespace app {

int RunScreenshot(const Options& options) {
    platform::Statics::ResetAll();
    platform::Random::InitState(options.seed);
    platform::Screen::SetSize(options.width, options.height);
    std::string error;
    auto context = frontend::EglContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "crashroads: cannot render offscreen: %s\n", error.c_str());
        return 1;
    }
    int status = 1;
    {
        frontend::FrameRenderer renderer;
        platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(renderer));
        SceneSetup setup;
        {
            platform::Scene scene;
            setup.Build(scene, options);
            platform::Engine engine(scene);
            engine.pollInput = [&] { frontend::UiClickRouter::Route(scene); };
            // Only the last frame is drawn: the frames before it only advance the game.
            const int frames = std::max(1, static_cast<int>(std::ceil(options.time / options.frameTime - 1e-6)));
            engine.Run(frames - 1, options.frameTime);
            engine.render = [&] { renderer.Render(scene, platform::Screen::width(), platform::Screen::height()); };
            engine.Frame(options.frameTime);
            if (platform::Services::screenCapture().CaptureToFile(options.screenshot)) {
                const auto& stats = renderer.stats();
                std::printf("screenshot: %s %dx%d after %d frames, %d draw calls, %d triangles\n",
                            options.screenshot.c_str(), options.width, options.height, frames, stats.drawCalls,
                            stats.triangles);
                status = 0;
            }
        }
        platform::Statics::ResetAll();  // lets go of the capture before the renderer goes
    }
    return status;
}

}  // namespace app
