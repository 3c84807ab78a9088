#pragma once

#include <memory>
#include <string>

#include "app/Options.h"
#include "app/SceneSetup.h"
#include "dev/TapScript.h"
#include "platform/core/Screen.h"

namespace frontend {
class EglContext;
class FrameRenderer;
}  // namespace frontend

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace app {

/// The game as `--screenshot` runs it: a surfaceless GL context, the scene of
/// SceneSetup with scripted taps through the window's input path, fixed-step
/// frames and a renderer. Tests and benchmarks use it to look at what a player sees.
class OffscreenGame {
public:
    OffscreenGame();
    ~OffscreenGame();
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    /// Resets the statics, seeds the random source, sizes the screen, makes the GL
    /// context and loads the scene; false with `error` set when any of it fails.
    bool Open(const Options& options, std::string& error);
    /// Frames that `options.time` seconds take (at least one, and one more than the
    /// level start needs when a level is asked for).
    int FramesFor() const;
    /// Runs `frames` frames without drawing them.
    void Advance(int frames);
    /// Runs one frame and draws it.
    void DrawFrame();
    /// Writes the last frame drawn as a PNG; false when it cannot.
    bool Capture(const std::string& file);

    platform::Scene& scene() { return *gameScene; }
    platform::Engine& engine() { return *gameEngine; }
    frontend::FrameRenderer& renderer() { return *frameRenderer; }
    SceneSetup& setup() { return sceneSetup; }
    dev::TapScript& taps() { return *script; }
    const platform::PortraitBox& screenBox() const { return platform::Screen::layout().box; }

private:
    Options options;
    std::unique_ptr<frontend::EglContext> context;
    std::unique_ptr<frontend::FrameRenderer> frameRenderer;
    std::shared_ptr<dev::TapScript> script;
    SceneSetup sceneSetup;
    std::unique_ptr<platform::Scene> gameScene;
    std::unique_ptr<platform::Engine> gameEngine;
};

}  // namespace app
