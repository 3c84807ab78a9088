#pragma once

#include <cstdint>
#include <vector>

#include "frontend/gl/RenderStats.h"
#include "frontend/gl/RenderTarget.h"
#include "frontend/gl/SceneRenderer.h"
#include "frontend/gl/TextureCache.h"
#include "frontend/gl/UiRenderer.h"

namespace platform {
class Scene;
struct PortraitBox;
}

namespace frontend {

/// Draws whole frames of a scene into its own render target: the main camera's
/// view of the 3D scene (with world-space canvases), then the screen-space
/// interface on top. Needs a current GL ES 3 context (a window's or an EglContext)
/// for its whole life.
class FrameRenderer {
public:
    FrameRenderer();

    /// Draws a frame of `width` × `height` pixels (the Screen size, as a rule).
    void Render(const platform::Scene& scene, int width, int height);
    /// Places the frame just drawn in `box` of a window-sized picture with bars
    /// beside it, which becomes the finished frame.
    void Compose(const platform::PortraitBox& box, int windowWidth, int windowHeight);
    /// The finished frame, for the window to show: the composed window picture after
    /// Compose, else the frame itself.
    const RenderTarget& target() const { return composed ? windowTarget : frameTarget; }
    /// Colour of the bars beside the game.
    static constexpr float barColor[3] = {0.05f, 0.07f, 0.15f};
    /// Whether a frame has been drawn since creation.
    bool hasFrame() const { return frames > 0; }
    /// RGBA of the last frame, bottom row first; empty before the first.
    std::vector<std::uint8_t> ReadPixels() const;
    /// Costs of the last frame.
    const RenderStats& stats() const { return lastStats; }
    int frameCount() const { return frames; }
    /// The folder the scene's image files are relative to.
    void SetContentFolder(std::string folder) { textures.SetContentFolder(std::move(folder)); }
    /// The interface's renderer, for its drawing options.
    UiRenderer& interfaceRenderer() { return uiRenderer; }

private:
    TextureCache textures;
    SceneRenderer sceneRenderer;
    UiRenderer uiRenderer;
    RenderTarget frameTarget;
    RenderTarget windowTarget;
    bool composed = false;
    RenderStats lastStats;
    int frames = 0;
};

}  // namespace frontend
