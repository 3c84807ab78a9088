#pragma once

#include <cstdint>
#include <vector>

#include "frontend/gl/RenderStats.h"
#include "frontend/gl/RenderTarget.h"
#include "frontend/gl/SceneRenderer.h"
#include "frontend/gl/SceneResolutionPolicy.h"
#include "frontend/gl/TextureCache.h"
#include "frontend/gl/UiRenderer.h"

namespace platform {
class Scene;
struct ScreenLayout;
}

namespace frontend {

/// Draws whole frames of a scene into its own render target of the surface's size:
/// the main camera's view of the 3D scene (with world-space canvases), then the
/// screen-space interface on top, sharp at full resolution. The 3D scene may be drawn
/// at a lower resolution (`sceneScale`) into a target of its own and stretched over
/// the surface; with a resolution policy switched on, the scale follows the frame
/// times fed to ObserveFrame. Needs a current GL ES 3 context (a window's or an
/// EglContext) for its whole life.
class FrameRenderer {
public:
    FrameRenderer();

    /// Draws a frame of the surface in `layout` (the play area placed on it).
    void Render(const platform::Scene& scene, const platform::ScreenLayout& layout);
    /// Draws a frame whose surface is the play area itself, `width` × `height` pixels.
    void Render(const platform::Scene& scene, int width, int height);
    /// The finished frame, for the window to show (empty when drawn straight to it).
    const RenderTarget& target() const { return frameTarget; }
    /// Frames go to the bound window's own framebuffer (0), with no copy kept: one
    /// full-size copy less per frame where filling pixels is the cost (a browser's
    /// software WebGL), at the price of ReadPixels, which then has nothing to read.
    void DrawStraightToWindow(bool value) { straightToWindow = value; }
    bool drawsStraightToWindow() const { return straightToWindow; }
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

    /// Scene pixels per surface pixel (1 unless a policy or SetSceneScale lowered it).
    float sceneScale() const { return scale; }
    /// A fixed scale (clamped to 0.05 .. 1); switches the policy off.
    void SetSceneScale(float value);
    /// Lets the resolution policy choose the scale from the frame times fed to ObserveFrame.
    void UseResolutionPolicy(SceneResolutionPolicy::Settings settings = {});
    /// The time from the last drawn frame to this one, seconds.
    void ObserveFrame(double seconds);
    const SceneResolutionPolicy* resolutionPolicy() const { return adaptive ? &policy : nullptr; }

private:
    void DrawScene(const platform::Scene& scene, const platform::ScreenLayout& layout, RenderStats& stats);

    TextureCache textures;
    SceneRenderer sceneRenderer;
    UiRenderer uiRenderer;
    RenderTarget frameTarget;
    RenderTarget sceneTarget;
    SceneResolutionPolicy policy;
    bool adaptive = false;
    bool straightToWindow = false;
    float scale = 1.0f;
    RenderStats lastStats;
    int frames = 0;
};

}  // namespace frontend
