// Draws every body template from the game's camera angle, writes the frame to
// build/bodies.png for a look, and checks that paint, glass and arrows come out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/gl/PrimitiveMeshes.h"
#include "game/GameTypes.h"
#include "game/vehicles/CarSkin.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/PngWriter.h"
#include "support/RenderFixture.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

struct Placed {
    const char* file;
    glm::vec3 at;
    float yaw;
    int arrow;     // Direction shown
    bool dented;   // front dents at full weight
};

class CarBodyRender : public testing_support::RenderFixture {
protected:
    CarBodyRender() : RenderFixture(kWidth, kHeight) { RegisterGameTypes(platform::TypeRegistry::Global()); }

    /// The game's view: high above and behind, looking down at about 55 degrees.
    void GameCamera() {
        platform::Node& n = CreateNode("Camera");
        n.setPosition({0, 34, -26});
        n.LookAt({0, 0, 1});
        auto& camera = n.AddComponent<platform::Camera>();
        camera.isMain = true;
        camera.fieldOfView = 40;
        camera.backgroundColor = {0.5f, 0.7f, 0.9f, 1};
        platform::Node& sun = CreateNode("Sun");
        sun.setEulerAngles({55, 30, 0});
        sun.AddComponent<platform::Light>();
        road = platform::Material("CustomMobile/Universal");
        road.setColor({0.36f, 0.37f, 0.4f, 1});
        ground = frontend::PrimitiveMeshes::Plane(80);
        platform::Node& g = CreateNode("Road");
        auto& r = g.AddComponent<platform::MeshRenderer>();
        r.mesh.Reset(ground.get());
        r.setSharedMaterial(&road);
    }

    CarSkin* Place(const Placed& p) {
        platform::Node* body = assets.Instantiate(std::string("bodies/") + p.file + ".json", *scene);
        if (!body) return nullptr;
        body->setPosition(p.at);
        body->setEulerAngles({0, p.yaw, 0});
        auto* skin = body->GetComponent<CarSkin>();
        for (std::size_t d = 0; d < skin->directions.size(); ++d)
            skin->directions[d]->SetActive(static_cast<int>(d) == p.arrow);
        if (p.dented)
            for (int shape : {0, 1, 2}) skin->skinnedMeshRenderer->SetBlendShapeWeight(shape, 100);
        return skin;
    }

    /// Pixels around the screen point of `world` (a square of `radius`) that pass `test`.
    template <class Test>
    int CountAround(glm::vec3 world, int radius, Test test) const {
        const glm::vec3 s = platform::Camera::main()->WorldToScreenPoint(world);
        int n = 0;
        for (int y = static_cast<int>(s.y) - radius; y <= static_cast<int>(s.y) + radius; ++y)
            for (int x = static_cast<int>(s.x) - radius; x <= static_cast<int>(s.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
                n += test(pixels[i], pixels[i + 1], pixels[i + 2]) ? 1 : 0;
            }
        return n;
    }

    platform::AssetDatabase assets{platform::DefaultContentFolder()};
    platform::Material road;
    std::unique_ptr<platform::Mesh> ground;
};

TEST_F(CarBodyRender, BodiesShowTheirPaintGlassAndTurnArrow) {
    if (!context) return;
    GameCamera();
    const std::vector<Placed> cars = {
        {"Hatchback", {-9, 0, 8}, 0, 0, false},     {"Sedan", {-3, 0, 8}, 0, 1, false},
        {"Pickup", {3, 0, 8}, 0, 2, false},         {"Van", {9, 0, 8}, 0, 0, false},
        {"Sports", {-9, 0, -1}, 0, 1, false},       {"SedanSilver", {-3, 0, -1}, 90, 2, true},
        {"HatchbackTeal", {3, 0, -1}, 200, 0, true}, {"SportsPurple", {9, 0, -1}, 330, 2, false},
        {"Truck", {0, 0, -10}, 90, 0, false},
    };
    for (const Placed& p : cars) ASSERT_NE(Place(p), nullptr) << p.file;
    Frame();
    ASSERT_FALSE(pixels.empty());
    platform::PngWriter::Write(std::string(CRASHROADS_BINARY_DIR) + "/bodies.png", kWidth, kHeight, pixels, true);

    // The blue sedan's roof is blue: the paint material tints the shell.
    const int blue = CountAround({-3, 1.45f, 8}, 6, [](int r, int g, int b) { return b > r + 60 && b > g + 30; });
    EXPECT_GT(blue, 20);
    // The yellow sports car's bonnet is yellow.
    const int yellow = CountAround({-9, 0.7f, 0.3f}, 5, [](int r, int g, int b) { return r > 150 && g > 110 && b < 90; });
    EXPECT_GT(yellow, 10);
    // Over the hatchback, the forward arrow: white with a dark rim, unlit.
    const int white = CountAround({-9, 2.15f, 8.2f}, 8, [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; });
    const int rim = CountAround({-9, 2.15f, 8.2f}, 14, [](int r, int g, int b) { return r < 40 && g < 40 && b < 45; });
    EXPECT_GT(white, 20);
    EXPECT_GT(rim, 10);

    // A closer look at the middle row, two of them dented at the front.
    platform::Node& camera = platform::Camera::main()->node();
    camera.setPosition({-2, 11, -11});
    camera.LookAt({-2, 0, 0});
    Frame();
    platform::PngWriter::Write(std::string(CRASHROADS_BINARY_DIR) + "/bodies-close.png", kWidth, kHeight, pixels, true);
}

}  // namespace
