// What the bot sees: cars on screen it could tap, and never one behind the interface.
#include <gtest/gtest.h>

#include "dev/Bot.h"
#include "game/levels/LevelGenerator.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/DrivingFixture.h"

namespace {

class BotLookTest : public testing_support::DrivingFixture {
protected:
    BotLookTest() {
        platform::Node& cameraNode = CreateNode("Camera");
        cameraNode.setPosition({100, 40, 20});
        cameraNode.LookAt({100, 0, 20.01f});
        camera = &cameraNode.AddComponent<platform::Camera>();
        camera->isMain = true;
    }

    /// An image (a button's face, say) of `size` pixels centred on screen point `at`.
    void Cover(glm::vec2 at, glm::vec2 size) {
        platform::Node& canvasNode = CreateNode("Canvas");
        platform::RectTransform::Of(canvasNode);
        canvasNode.AddComponent<platform::Canvas>();
        platform::Node& face = canvasNode.AddChild("Face");
        auto& rect = platform::RectTransform::Of(face);
        rect.setSizeDelta(size);
        const glm::vec2 centre(static_cast<float>(platform::Screen::width()) / 2,
                               static_cast<float>(platform::Screen::height()) / 2);
        rect.setAnchoredPosition(at - centre);
        face.AddComponent<platform::Image>();
    }

    platform::Camera* camera = nullptr;
};

TEST_F(BotLookTest, SkipsACarWhoseTapPointTheInterfaceCovers) {
    Obstacle("Near", 20);
    Step();
    const auto open = dev::Bot::Look(*scene, *camera, dev::Bot::StyleOfAttempt(0));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].car, "Near");

    // A tap there would press the button, open the menu and leave the level unended.
    Cover(open[0].point, {80, 80});
    Step();
    EXPECT_TRUE(dev::Bot::Look(*scene, *camera, dev::Bot::StyleOfAttempt(0)).empty());
}

TEST_F(BotLookTest, SeesOnlyThePlayAreaBetweenTheInterfacesBars) {
    Obstacle("Near", 20);
    Step();
    const auto open = dev::Bot::Look(*scene, *camera, dev::Bot::StyleOfAttempt(0));
    ASSERT_EQ(open.size(), 1u);
    const float v = open[0].point.y / static_cast<float>(platform::Screen::height());

    LevelGenerator& playArea = CreateNode("LevelGenerator").AddComponent<LevelGenerator>();
    playArea.playHeightRatio = {0, v + 0.01f};
    EXPECT_EQ(dev::Bot::Look(*scene, *camera, dev::Bot::StyleOfAttempt(0)).size(), 1u);
    // Under the top bar a player sees no car to tap.
    playArea.playHeightRatio = {v + 0.01f, 1};
    EXPECT_TRUE(dev::Bot::Look(*scene, *camera, dev::Bot::StyleOfAttempt(0)).empty());
}

}  // namespace
