#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "frontend/gl/EglContext.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/PrimitiveMeshes.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace testing_support {

/// One pixel read back, 0 to 255 per channel.
struct Rgba {
    int r, g, b, a;
};
inline std::ostream& operator<<(std::ostream& out, const Rgba& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

/// A SceneFixture that draws through a surfaceless EGL context (no display needed)
/// into a small frame, with helpers that build a camera, a light and boxes and
/// read the frame's pixels back.
class RenderFixture : public SceneFixture {
protected:
    /// The frame's size in pixels (200 x 200 unless a test asks for more).
    const int width;
    const int height;

    explicit RenderFixture(int frameWidth = 200, int frameHeight = 200) : width(frameWidth), height(frameHeight) {
        platform::Screen::SetSize(width, height);
        std::string error;
        context = frontend::EglContext::Create(error);
        if (!context) {
            ADD_FAILURE() << "no surfaceless EGL context: " << error;
            return;
        }
        renderer = std::make_unique<frontend::FrameRenderer>();
    }
    ~RenderFixture() override {
        renderer.reset();
        context.reset();
    }

    /// A camera high above the origin looking straight down (+z of the world is up
    /// in the frame), seeing `span` world units across, on a black background.
    platform::Camera& TopCamera(float span = 10.0f) {
        platform::Node& n = CreateNode("Camera");
        n.setPosition({0, 50, 0});
        n.setEulerAngles({90, 0, 0});
        auto& camera = n.AddComponent<platform::Camera>();
        camera.isMain = true;
        camera.fieldOfView = 2.0f * glm::degrees(std::atan(span * 0.5f / 50.0f));
        camera.backgroundColor = platform::Color::black();
        return camera;
    }

    /// A white directional light shining straight down.
    platform::Light& SunFromAbove() {
        platform::Node& n = CreateNode("Sun");
        n.setEulerAngles({90, 0, 0});
        return n.AddComponent<platform::Light>();
    }

    platform::Material& MakeMaterial(platform::Color color) {
        materials.push_back(std::make_unique<platform::Material>("CustomMobile/Universal"));
        materials.back()->setColor(color);
        return *materials.back();
    }

    platform::Mesh& BoxMesh(glm::vec3 size = {2, 2, 2}) {
        meshes.push_back(frontend::PrimitiveMeshes::Box(size));
        return *meshes.back();
    }

    platform::MeshRenderer& Box(glm::vec3 position, platform::Material& material, platform::Mesh* mesh = nullptr) {
        platform::Node& n = CreateNode("Box");
        n.setPosition(position);
        auto& r = n.AddComponent<platform::MeshRenderer>();
        r.mesh = mesh ? mesh : &BoxMesh();
        r.setSharedMaterial(&material);
        return r;
    }

    /// Runs one frame and draws it; the pixels, bottom row first.
    void Frame() {
        engine->render = [this] { renderer->Render(*scene, width, height); };
        Step();
        pixels = renderer->ReadPixels();
    }

    /// The pixel at (x, y) from the bottom-left of the last frame.
    Rgba Pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    /// The screen pixel of a world point, through the main camera.
    Rgba PixelAt(glm::vec3 world) const {
        const glm::vec3 p = platform::Camera::main()->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static bool Near(Rgba p, platform::Color c, int tolerance = 3) {
        auto close = [&](int v, float f) { return std::abs(v - static_cast<int>(std::lround(f * 255.0f))) <= tolerance; };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    }
    /// Pixels inside [x0, x1) × [y0, y1) that pass `test`.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<frontend::EglContext> context;
    std::unique_ptr<frontend::FrameRenderer> renderer;
    std::vector<std::uint8_t> pixels;
    std::vector<std::unique_ptr<platform::Material>> materials;
    std::vector<std::unique_ptr<platform::Mesh>> meshes;
};

}  // namespace testing_support
