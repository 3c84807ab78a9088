#include "app/ScreenshotRun.h"

#include <cstdio>

#include "app/OffscreenGame.h"
#include "frontend/gl/FrameRenderer.h"

namespace app {

int RunScreenshot(const Options& options) {
    OffscreenGame game;
    std::string error;
    if (!game.Open(options, error)) {
        std::fprintf(stderr, "crashroads: %s\n", error.c_str());
        return 1;
    }
    // Only the last frame is drawn: the frames before it only advance the game.
    const int frames = game.FramesFor();
    game.Advance(frames - 1);
    game.DrawFrame();
    // A picture of the menu is no picture of the level asked for.
    if (!game.setup().levelBuilt()) {
        std::fprintf(stderr, "crashroads: --level %d did not start (its errors are above): no picture written\n",
                     options.level);
        return 1;
    }
    if (!game.Capture(options.screenshot)) return 1;
    if (game.taps().missedCars > 0) return 1;  // the picture is not of what the taps asked for
    const auto& stats = game.renderer().stats();
    std::printf("screenshot: %s %dx%d after %d frames, %d draw calls, %d triangles\n", options.screenshot.c_str(),
                options.width, options.height, frames, stats.drawCalls, stats.triangles);
    return 0;
}

}  // namespace app
