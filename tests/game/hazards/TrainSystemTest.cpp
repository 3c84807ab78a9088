#include <gtest/gtest.h>

#include <functional>

#include "game/hazards/TrainSystem.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSlack = 2.5 * kFrame;
const Color kRed(1, 0, 0, 1);
const Color kGreen(0, 1, 0, 1);

/// A crossing with its sign, a start node off the origin and a fleet of `fleet` trains.
class TrainSystemTest : public testing_support::SceneFixture {
protected:
    void Build(int fleet) {
        CreateNode("Main Camera").AddComponent<Camera>().isMain = true;
        Node& root = CreateNode("Crossing");
        root.SetActive(false);  // wakes with its fleet assigned, as a copied template does
        Node& startNode = root.AddChild("Start");
        startNode.setLocalPosition({2, 0, -10});
        Node& sign = root.AddChild("Sign");
        sign.setPosition({0, 3, 0});
        for (int i = 0; i < fleet; ++i) trainNodes.push_back(&root.AddChild("Train " + std::to_string(i)));
        crossing = &root.AddComponent<TrainSystem>();
        crossing->start = startNode;
        crossing->canvasTransform = sign;
        crossing->text = sign.AddChild("Number").AddComponent<Text>();
        crossing->fillImage = sign.AddChild("Fill").AddComponent<Image>();
        crossing->colorImage = sign.AddChild("Colour").AddComponent<Image>();
        for (Node* n : trainNodes) crossing->trains.emplace_back(n);
        root.SetActive(true);
    }

    /// Game time of the first frame from now in which `happened` holds; -1 when not
    /// within `limit` seconds.
    double TimeWhen(const std::function<bool()>& happened, double limit = 60) {
        const double end = Time::timeAsDouble() + limit;
        while (Time::timeAsDouble() < end) {
            Step(1, kFrame);
            if (happened()) return Time::timeAsDouble();
        }
        return -1;
    }

    bool Active(int i) const { return trainNodes[i]->activeSelf(); }
    bool Red() const { return crossing->colorImage->color == kRed; }

    std::vector<Node*> trainNodes;
    TrainSystem* crossing = nullptr;
};

TEST_F(TrainSystemTest, TheDefaultTimelineRunsShortFirstCountdownThenEveryTwentyFiveSeconds) {
    Build(2);
    EXPECT_NEAR(TimeWhen([&] { return Active(0); }), 0.1, kSlack);
    EXPECT_EQ(crossing->currentTrainIndex, 1);
    EXPECT_EQ(crossing->colorImage->color, kGreen);
    // Red from the last tenth of a second of the countdown; zero at 3.1 s.
    EXPECT_NEAR(TimeWhen([&] { return Red(); }), 3.0, kSlack);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentCooldown <= 0; }), 3.1, kSlack);
    EXPECT_TRUE(Red());
    EXPECT_EQ(crossing->text->text, "0");
    EXPECT_FLOAT_EQ(crossing->fillImage->fillAmount(), 0);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentCooldown > 19; }), 8.1, kSlack);
    Step(1, kFrame);  // the sign shows the new countdown from its next frame
    EXPECT_EQ(crossing->text->text, "19");  // the integer part, never rounded up
    EXPECT_EQ(crossing->colorImage->color, kGreen);
    EXPECT_NEAR(TimeWhen([&] { return Active(1); }), 25.1, kSlack);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentCooldown <= 0; }), 28.1, kSlack);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentCooldown > 19; }), 33.1, kSlack);
    EXPECT_EQ(crossing->currentTrainIndex, 2);
}

TEST_F(TrainSystemTest, AOneTrainFleetIsReusedAndSnappedBackToTheStart) {
    Build(1);
    TimeWhen([&] { return Active(0); });
    EXPECT_NEAR(trainNodes[0]->localPosition().z, -10 + 10 * kFrame, 1e-4);
    EXPECT_FLOAT_EQ(trainNodes[0]->localPosition().x, 2);
    TimeWhen([&] { return crossing->currentTrainIndex == 2; });
    EXPECT_NEAR(Time::timeAsDouble(), 25.1, kSlack);
    EXPECT_TRUE(Active(0));
    EXPECT_NEAR(trainNodes[0]->localPosition().z, -10 + 10 * kFrame, 1e-4);
}

TEST_F(TrainSystemTest, TheFleetIsOffUntilLaunchedAndRunsAtItsSpeed) {
    Build(1);
    EXPECT_FALSE(Active(0));
    TimeWhen([&] { return Active(0); });
    const float z = trainNodes[0]->localPosition().z;
    Step(60, kFrame);
    EXPECT_NEAR(trainNodes[0]->localPosition().z - z, crossing->Speed(), 1e-3);
    EXPECT_FLOAT_EQ(trainNodes[0]->localPosition().x, 2);
}

TEST_F(TrainSystemTest, ATrainPastMaxForwardIsTakenAwayOnlyWhileTheSignIsAtZero) {
    Build(2);
    crossing->maxForward = 5;  // passed about 1.6 s after the launch at 0.1 s
    StepSeconds(3.0, kFrame);
    EXPECT_TRUE(Active(0));
    EXPECT_GT(trainNodes[0]->localPosition().z, 5);
    EXPECT_NEAR(TimeWhen([&] { return !Active(0); }), 3.1, kSlack);
}

TEST_F(TrainSystemTest, ATrainShortOfMaxForwardAtTheEndOfTheZeroPhaseGoesOnToTheNextZeroPhase) {
    Build(2);
    crossing->maxForward = 100;  // reached about 11.1 s in, in the middle of the second countdown
    StepSeconds(12.0, kFrame);
    EXPECT_TRUE(Active(0));
    EXPECT_NEAR(TimeWhen([&] { return !Active(0); }), 28.1, kSlack);
}

TEST_F(TrainSystemTest, AFrameLongerThanThreeSecondsStillLaunchesTheTrain) {
    Build(1);
    Step(1, 4.0f);
    EXPECT_TRUE(Active(0));
    EXPECT_FLOAT_EQ(crossing->currentCooldown, 0);
    EXPECT_TRUE(Red());
    // And in a full countdown: 20 s jumped in one frame from above 3 to zero.
    TimeWhen([&] { return crossing->currentCooldown > 19; });
    Step(1, 20.5f);
    EXPECT_EQ(crossing->currentTrainIndex, 2);
    EXPECT_FLOAT_EQ(crossing->currentCooldown, 0);
}

TEST_F(TrainSystemTest, SwitchedOffAndOnAgainItGoesOnWhereItStoppedAndSendsTrainsAgain) {
    Build(2);
    Node& root = crossing->node();
    StepSeconds(5.0, kFrame);  // passing: the next countdown is due at 8.1 s, 3.1 s away
    root.SetActive(false);
    StepSeconds(10.0, kFrame);
    EXPECT_FLOAT_EQ(crossing->currentCooldown, 0);
    root.SetActive(true);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentCooldown > 19; }), 18.1, kSlack);
    EXPECT_NEAR(TimeWhen([&] { return Active(1); }), 35.1, kSlack);
    EXPECT_EQ(crossing->currentTrainIndex, 2);
    // Off and on within one countdown: the countdown goes on, no second cycle starts.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentCooldown > 19; }), 43.1, kSlack);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentTrainIndex == 3; }), 60.1, kSlack);
    EXPECT_NEAR(TimeWhen([&] { return crossing->currentTrainIndex == 4; }), 85.1, kSlack);
}

TEST_F(TrainSystemTest, WithTheTimeScaleAtZeroNothingMovesAndNoCountdownStarts) {
    Build(1);
    TimeWhen([&] { return Active(0); });
    const float z = trainNodes[0]->localPosition().z;
    const float cooldown = crossing->currentCooldown;
    Time::setTimeScale(0);
    StepSeconds(30.0, kFrame);
    EXPECT_FLOAT_EQ(trainNodes[0]->localPosition().z, z);
    EXPECT_FLOAT_EQ(crossing->currentCooldown, cooldown);
    EXPECT_EQ(crossing->currentTrainIndex, 1);
    Time::setTimeScale(1);
}

}  // namespace
