#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Screen.h"
#include "platform/core/ScreenLayout.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

TEST(ScreenLayout, ThePlayAreaIsTheLargestPortraitBoxInTheSafeAreaCentredInIt) {
    struct Case {
        int width, height;
        SafeInsets insets;
        PortraitBox box;
    };
    const Case cases[] = {
        {1080, 1920, {}, {0, 0, 1080, 1920}},
        // A 19.5:9 phone: surroundings above and below the box.
        {1170, 2532, {}, {0, 226, 1170, 2080}},
        // Its notch and home bar: the box keeps clear of both, centred between them.
        {1170, 2532, {0, 0, 141, 102}, {0, 206, 1170, 2080}},
        // Landscape: the box as tall as the screen, the city either side.
        {2532, 1170, {}, {937, 0, 658, 1170}},
        {2532, 1170, {141, 141, 0, 63}, {954, 63, 623, 1107}},
        // Insets wider than the surface leave one safe pixel, not a negative box.
        {10, 10, {8, 8, 0, 0}, {8, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " insets " +
                     std::to_string(c.insets.left) + "," + std::to_string(c.insets.top));
        const ScreenLayout layout = ScreenLayout::Fit(c.width, c.height, c.insets);
        EXPECT_EQ(layout.box.x, c.box.x);
        EXPECT_EQ(layout.box.y, c.box.y);
        EXPECT_EQ(layout.box.width, c.box.width);
        EXPECT_EQ(layout.box.height, c.box.height);
        // The safe area holds the box, in the box's own points.
        EXPECT_LE(layout.safeMin().x, 0.0f);
        EXPECT_LE(layout.safeMin().y, 0.0f);
        EXPECT_GE(layout.safeMax().x, static_cast<float>(layout.box.width));
        EXPECT_GE(layout.safeMax().y, static_cast<float>(layout.box.height));
    }
}

class ScreenLayoutView : public testing_support::SceneFixture {
protected:
    ScreenLayoutView() : camera(CreateNode("camera").AddComponent<Camera>()) {
        camera.node().setPosition({3, 25, -18});
        camera.node().LookAt({0, 0, 0});
    }
    /// Where the drawn picture shows `world`, in surface pixels.
    glm::vec2 DrawnAt(const ScreenLayout& layout, glm::vec3 world) const {
        const glm::vec4 clip = layout.Widening() * camera.drawViewProjectionMatrix() * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return (ndc + 1.0f) * 0.5f * glm::vec2(layout.surfaceWidth, layout.surfaceHeight);
    }
    Camera& camera;
};

TEST_F(ScreenLayoutView, TheWidenedPictureShowsEveryPointWhereThePlayAreasProjectionPutsIt) {
    for (const ScreenLayout& layout :
         {ScreenLayout::Fit(1170, 2532, {0, 0, 141, 102}), ScreenLayout::Fit(2532, 1170), ScreenLayout::Fit(1080, 1920)}) {
        SCOPED_TRACE(std::to_string(layout.surfaceWidth) + "x" + std::to_string(layout.surfaceHeight));
        Screen::SetLayout(layout);
        // The rules' screen is the box: the camera keeps the 9:16 game's aspect.
        EXPECT_EQ(Screen::width(), layout.box.width);
        EXPECT_NEAR(camera.aspect(), 9.0f / 16.0f, 0.003f);
        // Inside the box and well outside it (the surroundings the wider screen adds):
        // same pixels per radian, so one straight map from screen points to the picture.
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(4, 0, 6), glm::vec3(-30, 0, 2), glm::vec3(9, 2, 40)}) {
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            const glm::vec2 drawn = DrawnAt(layout, world);
            const glm::vec2 expected = layout.ToWindow(glm::vec2(screen));
            EXPECT_NEAR(drawn.x, expected.x, 0.05f);
            EXPECT_NEAR(drawn.y, expected.y, 0.05f);
        }
    }
}

struct OnePress : InputSource {
    glm::vec2 at{0, 0};
    void Poll(InputEvents& events) override {
        events.pointerDown = true;
        events.pointerPresses = 1;
        events.hasPosition = true;
        events.pointerPosition = at;
    }
};

TEST_F(ScreenLayoutView, APressAnywhereOnTheSurfaceReadsAsAPointOfThePlayArea) {
    Screen::SetLayout(ScreenLayout::Fit(2532, 1170));
    auto source = std::make_shared<OnePress>();
    Input::SetSource(source);
    // On the city left of the box: a press the interface may take, at a negative x.
    source->at = {100, 500};
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_FLOAT_EQ(Input::pointerPosition().x, 100.0f - 937.0f);
    EXPECT_FALSE(Screen::layout().InBox(Input::pointerPosition()));
    EXPECT_TRUE(Screen::layout().InSurface(Input::pointerPosition()));
    // The ray through it is the one the widened picture shows there.
    const glm::vec3 seen = camera.ScreenPointToRay(Input::pointerPosition()).origin;
    const glm::vec2 drawn = DrawnAt(Screen::layout(), seen + camera.ScreenPointToRay(Input::pointerPosition()).direction * 30.0f);
    EXPECT_NEAR(drawn.x, 100.0f, 0.1f);
    EXPECT_NEAR(drawn.y, 500.0f, 0.1f);
}

}  // namespace
