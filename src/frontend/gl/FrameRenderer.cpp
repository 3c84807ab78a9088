#include "frontend/gl/FrameRenderer.h"

#include "platform/core/PortraitBox.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiDrawOrder.h"

namespace frontend {

FrameRenderer::FrameRenderer() : sceneRenderer(textures), uiRenderer(textures) {}

void FrameRenderer::Render(const platform::Scene& scene, int width, int height) {
    RenderStats stats;
    composed = false;
    if (!frameTarget.Resize(width, height)) return;
    frameTarget.Bind();
    if (const platform::Camera* camera = platform::Camera::main(); camera && camera->scene() == &scene) {
        sceneRenderer.Draw(scene, *camera, width, height, stats);
        const auto world = platform::UiDrawOrder::Collect(scene, platform::UiDrawOrder::Space::World);
        if (!world.empty()) uiRenderer.DrawWorld(world, camera->drawViewProjectionMatrix(), stats);
    } else {
        // Nothing looks at the scene: the interface over black.
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    uiRenderer.DrawScreen(platform::UiDrawOrder::Collect(scene, platform::UiDrawOrder::Space::Screen), width, height,
                          stats);
    sceneRenderer.Sweep();
    textures.Sweep();
    lastStats = stats;
    ++frames;
}

void FrameRenderer::Compose(const platform::PortraitBox& box, int windowWidth, int windowHeight) {
    if (!hasFrame()) return;
    if (box.x == 0 && box.y == 0 && box.width == windowWidth && box.height == windowHeight &&
        box.width == frameTarget.width() && box.height == frameTarget.height()) {
        // The frame fills the window as it is: no bars, nothing to copy.
        composed = false;
        return;
    }
    if (!windowTarget.Resize(windowWidth, windowHeight)) return;
    windowTarget.Bind();
    glClearColor(barColor[0], barColor[1], barColor[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frameTarget.BlitInto(windowTarget, box.x, box.y, box.width, box.height);
    composed = true;
}

std::vector<std::uint8_t> FrameRenderer::ReadPixels() const {
    if (!hasFrame()) return {};
    return target().ReadPixels();
}

}  // namespace frontend
