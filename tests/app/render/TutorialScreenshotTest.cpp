// The first level's car tutorial as `--screenshot` shows it: during the first freeze
// the tap hand's picture is drawn beside the first target car, and the game stands still.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/OffscreenGame.h"
#include "frontend/gl/FrameRenderer.h"
#include "game/tutorial/CarTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

TEST(TutorialScreenshot, TheHandIsDrawnBesideTheFirstTargetCarWhileTheGameIsFrozen) {
    constexpr int width = 540, height = 960;
    app::Options options;
    options.content = platform::DefaultContentFolder();
    options.scene = "scenes/Game.json";
    options.level = 0;
    options.time = 1.5;  // inside the first freeze of level 1
    options.width = width;
    options.height = height;
    app::OffscreenGame game;
    std::string error;
    ASSERT_TRUE(game.Open(options, error)) << error;
    game.Advance(game.FramesFor() - 1);
    game.DrawFrame();

    ASSERT_TRUE(CarTutorial::IsCarTutorialActive);
    ASSERT_TRUE(CarTutorial::IsReadyToTap);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    const CarTutorial* tutorial = CarTutorial::Instance();
    ASSERT_TRUE(tutorial && tutorial->targetCar1);
    const std::vector<Tarnwell::TapHandTutorial*> hands =
        game.scene().FindObjectsOfType<Tarnwell::TapHandTutorial>();
    ASSERT_EQ(hands.size(), 1u);

    // The hand's fingertip sits 50 px right of and 40 px below the car's screen point.
    const glm::vec3 car = platform::Camera::main()->WorldToScreenPoint(tutorial->targetCar1->node().position());
    const glm::vec3 tip = hands[0]->handImage->rectTransform()->position();
    EXPECT_NEAR(tip.x, car.x + 50, 2);
    EXPECT_NEAR(tip.y, car.y - 40, 2);

    // Below the fingertip: the white glove with its dark outline, drawn over the road.
    const std::vector<std::uint8_t> pixels = game.renderer().ReadPixels();
    int glove = 0, ink = 0;
    for (int y = static_cast<int>(tip.y) - 60; y < static_cast<int>(tip.y) - 2; ++y)
        for (int x = static_cast<int>(tip.x) - 30; x < static_cast<int>(tip.x) + 40; ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
            const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            if (r > 230 && g > 230 && b > 230) ++glove;
            if (r < 40 && g < 40 && b < 60) ++ink;
        }
    EXPECT_GT(glove, 150) << "the hand's white glove";
    EXPECT_GT(ink, 40) << "its outline";

    // Frozen: the car stays where it is while the hand goes on tapping.
    const glm::vec3 before = tutorial->targetCar1->node().position();
    const glm::vec3 handScale = hands[0]->handContainer->node().localScale();
    game.Advance(10);
    EXPECT_EQ(tutorial->targetCar1->node().position(), before);
    EXPECT_NE(hands[0]->handContainer->node().localScale(), handScale);
}

}  // namespace
