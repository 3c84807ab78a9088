// The first level's car tutorial as `--screenshot` shows it: during the first freeze
// the tap hand's fingertip is drawn on the first target car at every window size, a
// tap on the hand picture is the car's, a tap elsewhere makes the hand pulse, and
// the second car goes into the car its text speaks of.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/OffscreenGame.h"
#include "dev/TapScript.h"
#include "frontend/gl/FrameRenderer.h"
#include "game/flow/UIManager.h"
#include "game/tutorial/CarTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

struct WindowSize {
    int width, height;
};
void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class TutorialScreenshot : public testing::TestWithParam<WindowSize> {
protected:
    /// Level 1 inside its first freeze, drawn once.
    void SetUp() override {
        app::Options options;
        options.content = platform::DefaultContentFolder();
        options.scene = "scenes/Game.json";
        options.level = 0;
        options.time = 1.5;
        options.width = GetParam().width;
        options.height = GetParam().height;
        std::string error;
        ASSERT_TRUE(game.Open(options, error)) << error;
        game.Advance(game.FramesFor() - 1);
        game.DrawFrame();
        ASSERT_TRUE(CarTutorial::IsReadyToTap);
        ASSERT_EQ(platform::Time::timeScale(), 0);
        tutorial = CarTutorial::Instance();
        ASSERT_TRUE(tutorial && tutorial->targetCar1);
        const std::vector<Tarnwell::TapHandTutorial*> hands =
            game.scene().FindObjectsOfType<Tarnwell::TapHandTutorial>();
        ASSERT_EQ(hands.size(), 1u);
        hand = hands[0];
        ASSERT_TRUE(TrafficController::ScreenRect(*tutorial->targetCar1, carLow, carHigh));
    }

    /// A tap at `point` in the coming frames, then a few frames to take it.
    void TapAt(glm::vec2 point) {
        game.taps().Add({platform::Time::unscaledTimeAsDouble() + 0.01, "", point});
        game.Advance(3);
    }

    app::OffscreenGame game;
    const CarTutorial* tutorial = nullptr;
    Tarnwell::TapHandTutorial* hand = nullptr;
    glm::vec2 carLow{0}, carHigh{0};
};

TEST_P(TutorialScreenshot, TheFingertipIsDrawnOnTheFirstTargetCarWhileTheGameIsFrozen) {
    const int width = GetParam().width, height = GetParam().height;
    // Well inside the car's rectangle on the screen, not on its edge.
    const glm::vec3 tip = hand->handImage->rectTransform()->position();
    const glm::vec2 margin = (carHigh - carLow) * 0.2f;
    EXPECT_GT(tip.x, carLow.x + margin.x);
    EXPECT_LT(tip.x, carHigh.x - margin.x);
    EXPECT_GT(tip.y, carLow.y + margin.y);
    EXPECT_LT(tip.y, carHigh.y - margin.y);
    // Right of and below the car's middle, as the hand's offset points.
    EXPECT_GT(tip.x, (carLow.x + carHigh.x) * 0.5f);
    EXPECT_LT(tip.y, (carLow.y + carHigh.y) * 0.5f);

    // Below the fingertip: the white glove with its dark outline, as large as the canvas draws it.
    const float scale = static_cast<float>(width) / 1080.0f;
    const std::vector<std::uint8_t> pixels = game.renderer().ReadPixels();
    int glove = 0, ink = 0;
    for (int y = static_cast<int>(tip.y - 120 * scale); y < static_cast<int>(tip.y - 4 * scale); ++y)
        for (int x = static_cast<int>(tip.x - 60 * scale); x < static_cast<int>(tip.x + 80 * scale); ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
            const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            if (r > 230 && g > 230 && b > 230) ++glove;
            if (r < 40 && g < 40 && b < 60) ++ink;
        }
    EXPECT_GT(glove, 600 * scale * scale) << "the hand's white glove";
    EXPECT_GT(ink, 160 * scale * scale) << "its outline";

    // Frozen: the car stays where it is while the hand goes on tapping.
    const glm::vec3 before = tutorial->targetCar1->node().position();
    const glm::vec3 handScale = hand->handContainer->node().localScale();
    game.Advance(10);
    EXPECT_EQ(tutorial->targetCar1->node().position(), before);
    EXPECT_NE(hand->handContainer->node().localScale(), handScale);
}

TEST_P(TutorialScreenshot, ATapOnTheHandPictureIsATapOnTheCarItPointsAt) {
    // Low on the palm: off the car and beyond a finger's reach of it.
    const platform::Rect picture = hand->handImage->rectTransform()->screenRect();
    const glm::vec2 palm{picture.center().x, picture.y + picture.height * 0.3f};
    ASSERT_GT(TrafficController::ScreenDistance(*tutorial->targetCar1, palm),
              TrafficController::tapReach * static_cast<float>(GetParam().width));
    TapAt(palm);
    EXPECT_FALSE(CarTutorial::IsReadyToTap) << "the first car took the tap";
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_GT(tutorial->targetCar1->CurrentSpeed(), 0);
}

TEST_P(TutorialScreenshot, ATapElsewhereDuringTheFreezeMakesTheHandPulse) {
    const platform::Node& widget = hand->node();
    ASSERT_EQ(widget.localScale(), glm::vec3(1));
    // On the empty pavement in the lower left, far from every car.
    TapAt({0.1f * static_cast<float>(GetParam().width), 0.3f * static_cast<float>(GetParam().height)});
    EXPECT_TRUE(CarTutorial::IsReadyToTap) << "still waiting for the first car";
    EXPECT_GT(widget.localScale().x, 1.02f) << "the hand swells in real time over the frozen game";
    game.Advance(40);
    EXPECT_NEAR(widget.localScale().x, 1, 1e-4) << "and comes back to its own size";
}

TEST_P(TutorialScreenshot, TheSecondCarGoesIntoTheCarTheTextSpeaksOfAndThatCrashCounts) {
    const auto fingertip = [&] {
        const glm::vec3 tip = hand->handImage->rectTransform()->position();
        return glm::vec2(tip.x, tip.y);
    };
    TapAt(fingertip());
    for (int frame = 0; frame < 120 && !CarTutorial::IsReadyToTap; ++frame) game.Advance(1);
    ASSERT_TRUE(CarTutorial::IsReadyToTap) << "the second freeze";
    CarWithAI* sent = tutorial->targetCar2.get();
    ASSERT_EQ(tutorial->CurrentCar(), sent);
    ASSERT_EQ(UIManager::Instance()->CrashCount, 0) << "the first car drives off without a crash";

    // "The other car": the nearest one standing ahead of it in its lane.
    const glm::vec3 from = sent->node().position(), forward = sent->node().forward();
    CarWithAI* ahead = nullptr;
    float nearest = 1e9f;
    for (CarWithAI* car : game.scene().FindObjectsOfType<CarWithAI>()) {
        const glm::vec3 d = car->node().position() - from;
        const float along = glm::dot(d, forward);
        if (car == sent || along <= 0 || glm::length(d - along * forward) > 1.5f || along > nearest) continue;
        nearest = along;
        ahead = car;
    }
    ASSERT_TRUE(ahead) << "a car stands in front of the second target";
    EXPECT_EQ(ahead->CurrentSpeed(), 0);

    std::vector<Tarnwell::TapHandTutorial*> hands = game.scene().FindObjectsOfType<Tarnwell::TapHandTutorial>();
    ASSERT_FALSE(hands.empty());
    hand = hands.back();
    TapAt(fingertip());
    EXPECT_FALSE(CarTutorial::IsCarTutorialActive);
    for (int frame = 0; frame < 60 && UIManager::Instance()->CrashCount == 0; ++frame) game.Advance(1);
    EXPECT_EQ(UIManager::Instance()->CrashCount, 1);
    EXPECT_TRUE(sent->IsCrashed);
    EXPECT_TRUE(ahead->IsCrashed) << "into the car in front of it";
    EXPECT_FALSE(tutorial->targetCar1->IsCrashed);
    EXPECT_TRUE(UIManager::IsLevelEnded) << "that crash wins level 1";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TutorialScreenshot, testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}),
                         [](const testing::TestParamInfo<WindowSize>& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
