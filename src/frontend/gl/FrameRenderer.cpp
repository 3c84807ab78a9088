/*
 * Draws a scene and its interface as one frame, kept in frameTarget or put straight into the
 * window's framebuffer. Render settles the scene's scale, draws the scene directly or through
 * sceneTarget with a stretching blit, then lays the interface over it at full resolution. Frame
 * times given to ObserveFrame steer the policy, whose scale Render reads at the start of a frame.
 */
#include "frontend/gl/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiDrawOrder.h"

namespace frontend {

// Both renderers are built on the same `textures`, which must stay declared ahead of them so that
// it is constructed first and destroyed last.
FrameRenderer::FrameRenderer() : sceneRenderer(textures), uiRenderer(textures) {}

void FrameRenderer::SetSceneScale(float value) {
    // Render overwrites `scale` from the policy while `adaptive` is set, so a fixed value holds
    // only with it off.
    adaptive = false;
    scale = std::clamp(value, 0.05f, 1.0f);
}

void FrameRenderer::UseResolutionPolicy(SceneResolutionPolicy::Settings settings) {
    policy = SceneResolutionPolicy(settings);
    adaptive = true;
    scale = 1.0f;
}

void FrameRenderer::ObserveFrame(double seconds) {
    if (adaptive && policy.Observe(seconds)) scale = policy.scale();
}

void FrameRenderer::Render(const platform::Scene& scene, int width, int height) {
    Render(scene, platform::ScreenLayout::Plain(width, height));
}

void FrameRenderer::DrawScene(const platform::Scene& scene, const platform::ScreenLayout& layout, RenderStats& stats) {
    // The main camera is global and may belong to another scene; it is used only for its own.
    if (const platform::Camera* camera = platform::Camera::main(); camera && camera->scene() == &scene) {
        const glm::mat4 widening = layout.Widening();
        sceneRenderer.Draw(scene, *camera, layout.surfaceWidth, layout.surfaceHeight, stats, widening);
        const auto world = platform::UiDrawOrder::Collect(scene, platform::UiDrawOrder::Space::World);
        // World canvases take the same widening as the scene, or they would not line up with it.
        if (!world.empty()) uiRenderer.DrawWorld(world, widening * camera->drawViewProjectionMatrix(), stats);
    } else {
        // Nothing looks at the scene: the interface over black.
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        // glClear obeys the depth mask, so depth writes had to be on for the depth buffer to be
        // cleared.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

void FrameRenderer::Render(const platform::Scene& scene, const platform::ScreenLayout& layout) {
    RenderStats stats;
    const int width = layout.surfaceWidth, height = layout.surfaceHeight;
    // Without a target the frame is dropped: the count and the last stats stay as they were.
    if (!straightToWindow && !frameTarget.Resize(width, height)) return;
    auto bindFinished = [&] {
        if (!straightToWindow) return frameTarget.Bind();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    };
    if (adaptive) policy.SetFloor(SceneResolutionPolicy::ReadableFloor(layout.box.height));
    if (adaptive) scale = policy.scale();
    // Rounded, and at least one pixel: 1280 at 0.75 gives 960, while 1 at 0.05 would round to 0.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    // A window's own framebuffer has no depth buffer: the scene always goes through a target.
    const bool throughTarget = straightToWindow || (sceneWidth < width && sceneHeight < height);
    // At full scale into frameTarget a detour would gain nothing, so the scene is drawn there
    // directly. The same branch is the fallback when sceneTarget cannot be resized.
    if (throughTarget && sceneTarget.Resize(sceneWidth, sceneHeight)) {
        // The scene in a target of its own (fewer pixels when scaled), stretched over the
        // surface; the interface goes on top at full resolution and stays sharp.
        sceneTarget.Bind();
        DrawScene(scene, layout, stats);
        if (straightToWindow)
            sceneTarget.BlitToDefault(width, height);
        else
            sceneTarget.BlitInto(frameTarget, 0, 0, width, height);
    } else {
        bindFinished();
        DrawScene(scene, layout, stats);
    }
    // Bound again because the detour through sceneTarget changes the bound framebuffer, and the
    // interface belongs in the finished frame.
    bindFinished();
    const glm::vec2 low = layout.surfaceMin(), high = layout.surfaceMax();
    uiRenderer.DrawScreen(platform::UiDrawOrder::Collect(scene, platform::UiDrawOrder::Space::Screen), low, high,
                          stats);
    sceneRenderer.Sweep();
    textures.Sweep();
    lastStats = stats;
    ++frames;
}

std::vector<std::uint8_t> FrameRenderer::ReadPixels() const {
    if (!hasFrame() || straightToWindow) return {};
    return target().ReadPixels();
}

}  // namespace frontend
