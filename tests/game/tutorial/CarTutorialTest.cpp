/*
 * Drives a two-car tutorial from start to finish and checks what the player may do at each moment.
 * The fixture stands two cars on a junction and wires CarTutorial, which handles timing, freezing
 * and accepted taps, to TapTutorial, which shows the texts and the hand. The tests step the clock
 * past the configured times, tap cars through OnTap, and read the outcome from the time scale, the
 * move count and the static CarTutorial flags. Later tests cover the fingertip position,
 * destruction during a freeze, a missing second car and a win held back until the tutorial ends.
 */
#include <gtest/gtest.h>

#include "CodeWidgets.h"
#include "game/flow/OrbitalCamera.h"
#include "game/tutorial/CarTutorial.h"
#include "game/tutorial/TapTutorial.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Outline.h"
#include "support/DrivingFixture.h"

namespace {

/// Level 1's set-up: two standing cars, the tutorial with appearTime 4,
/// timeStopTime 6 and secondPhaseTime 2, and a main camera above the junction.
class CarTutorialTest : public testing_support::DrivingFixture {
protected:
    // The tutorial node is off while its components are added and filled, and goes on last, so
    // activation finds the cars, texts and times already set.
    CarTutorialTest() {
        platform::Node& cameraNode = CreateNode("Camera");
        cameraNode.setPosition({0, 30, -20});
        cameraNode.LookAt({0, 0, 0});
        cameraNode.AddComponent<platform::Camera>().isMain = true;
        tutorial_testing::CodeTutorialCanvas(*scene);
        platform::Node& node = CreateNode("Tutorial");
        node.SetActive(false);
        tap = &node.AddComponent<TapTutorial>();
        tap->text1 = "tap the green car";
        tap->text2 = "now this one";
        tap->targetCar1 = &first.node();
        tap->targetCar2 = &second.node();
        tutorial = &node.AddComponent<CarTutorial>();
        tutorial->appearTime = 4;
        tutorial->timeStopTime = 6;
        tutorial->secondPhaseTime = 2;
        tutorial->targetCar1 = &first;
        tutorial->targetCar2 = &second;
        node.SetActive(true);
    }

    // Member initializers run before the constructor body, so the body can already take the
    // addresses of both cars.
    CarWithAI& first = net.AddCar("First", net.S0->Roads[0].get(), 0);
    CarWithAI& second = net.AddCar("Second", net.S0->Roads[1].get(), 0);
    TapTutorial* tap = nullptr;
    CarTutorial* tutorial = nullptr;
};

TEST_F(CarTutorialTest, ItRunsItsPhasesFreezingOverEachCarAndIgnoringEveryOtherTap) {
    EXPECT_EQ(tutorial->tapTutorial.get(), tap) << "taken at creation";
    Step();
    EXPECT_TRUE(CarTutorial::IsCarTutorialActive);
    EXPECT_TRUE(first.isCrashLockedFromTutorial);
    EXPECT_TRUE(second.isCrashLockedFromTutorial);
    first.OnTap();  // the intro ignores every tap
    EXPECT_EQ(flow->MoveCount, 3);
    EXPECT_EQ(first.CurrentSpeed(), 0);

    // The waits straddle each deadline: 3.9 s stays short of appearTime 4, and 0.2 s more passes
    // it.
    StepSeconds(3.9);
    EXPECT_FALSE(tap->headerTextTutorial);
    StepSeconds(0.2);
    ASSERT_TRUE(tap->headerTextTutorial) << "the first text after 4 s of play";
    EXPECT_EQ(tap->headerTextTutorial->Text(), "tap the green car");
    EXPECT_TRUE(OrbitalCamera::IsLocked);
    EXPECT_EQ(platform::Time::timeScale(), 1);

    // 4.1 + 1.85 = 5.95 s, still under timeStopTime 6; the next 0.1 s crosses it.
    StepSeconds(1.85);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    StepSeconds(0.1);
    EXPECT_EQ(platform::Time::timeScale(), 0) << "frozen 2 s after the text";
    EXPECT_TRUE(CarTutorial::IsReadyToTap);
    // The crash lock is lifted car by car: the first loses it at its own freeze, the second keeps
    // it until its turn.
    EXPECT_FALSE(first.isCrashLockedFromTutorial);
    EXPECT_TRUE(second.isCrashLockedFromTutorial);
    ASSERT_TRUE(tap->tapHandTutorial);
    EXPECT_EQ(first.currentCarSkin->Outline->color, platform::Color(0, 1, 0, 1));

    second.OnTap();  // not the expected car
    // An accepted tap costs one move, so an unchanged count of 3 shows the tap was refused.
    EXPECT_EQ(flow->MoveCount, 3);
    EXPECT_EQ(second.CurrentSpeed(), 0);
    StepSeconds(1);
    EXPECT_EQ(platform::Time::timeScale(), 0) << "the freeze holds until the tap";

    first.OnTap();
    EXPECT_EQ(platform::Time::timeScale(), 1) << "unfrozen in the frame of the tap";
    EXPECT_GT(first.CurrentSpeed(), 0);
    EXPECT_EQ(flow->MoveCount, 2);
    EXPECT_FALSE(CarTutorial::IsReadyToTap);
    EXPECT_FALSE(tap->tapHandTutorial);
    EXPECT_EQ(first.currentCarSkin->Outline->color, platform::Color(1, 0, 0, 1));

    StepSeconds(1.45);
    EXPECT_EQ(tap->state, 0);
    StepSeconds(0.1);
    EXPECT_EQ(tap->state, 1) << "the second text 1.5 s after the tap";
    EXPECT_EQ(tap->headerTextTutorial->Text(), "now thIs one");
    // 1.45 + 0.1 + 0.5 = 2.05 s after the tap, just past secondPhaseTime 2, so the second freeze
    // has begun.
    StepSeconds(0.5);
    EXPECT_EQ(platform::Time::timeScale(), 0);
    EXPECT_EQ(tutorial->state, 1);
    EXPECT_EQ(tutorial->CurrentCar(), &second);
    EXPECT_FALSE(second.isCrashLockedFromTutorial);
    EXPECT_TRUE(tap->tapHandTutorial);

    first.OnTap();  // the first car is no longer expected
    EXPECT_EQ(flow->MoveCount, 2);
    // No Step follows this tap, so the unfreeze, the cleared flag and the final state must all
    // happen inside OnTap.
    second.OnTap();
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(CarTutorial::IsCarTutorialActive);
    EXPECT_EQ(tap->state, 2);
    EXPECT_EQ(flow->MoveCount, 1);
    EXPECT_GT(second.CurrentSpeed(), 0);
}

TEST_F(CarTutorialTest, TheFingertipLandsOnTheCarHoweverFarTheCameraFramesIt) {
    platform::Node& eye = platform::Camera::main()->node();
    for (float distance : {1.0f, 4.0f, 12.0f}) {
        SCOPED_TRACE(distance);
        // Scaling the whole position keeps the viewing angle and changes just the car's size on
        // screen, so an offset of fixed pixel length would miss the small, distant car.
        eye.setPosition(glm::vec3(0, 30, -20) * distance);
        eye.LookAt({0, 0, 0});
        glm::vec2 low, high;
        // The corners are declared without values, so they mean something only once ScreenRect has
        // succeeded.
        ASSERT_TRUE(TrafficController::ScreenRect(first, low, high));
        const glm::vec2 tip = tap->FingertipFor(first.node());
        EXPECT_EQ(TrafficController::ScreenDistance(first, tip), 0) << "on the car's rectangle";
        EXPECT_GT(tip.x, (low.x + high.x) * 0.5f) << "right of its middle";
        EXPECT_LT(tip.y, (low.y + high.y) * 0.5f) << "below it";
    }
}

TEST_F(CarTutorialTest, DestroyingItGivesTheGameItsTimeAndTapsBack) {
    StepSeconds(6.1);
    ASSERT_EQ(platform::Time::timeScale(), 0);
    UIManager::OnLevelEnd.Invoke();  // a level end hides the widgets but keeps the freeze
    EXPECT_EQ(platform::Time::timeScale(), 0);
    // Widgets fade out in game time, so the clock has to run for a few frames before they can be
    // gone. It is then frozen again by hand, to give the destruction something to undo.
    platform::Time::setTimeScale(1);
    Step(12);
    EXPECT_FALSE(tap->headerTextTutorial);
    EXPECT_FALSE(tap->tapHandTutorial);
    platform::Time::setTimeScale(0);
    platform::Destroy(tutorial->node());
    Step();
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(CarTutorial::IsCarTutorialActive);
    EXPECT_FALSE(CarTutorial::IsReadyToTap);
}

TEST_F(CarTutorialTest, WithoutASecondCarItEndsOnceTheSecondTextShows) {
    // Cleared after the fixture's wiring, so only CarTutorial lacks the car; TapTutorial still has
    // its own reference.
    tutorial->targetCar2 = nullptr;
    StepSeconds(6.1);
    first.OnTap();
    // 2.1 s is past secondPhaseTime 2, the point where a second car would have caused another
    // freeze.
    StepSeconds(2.1);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(CarTutorial::IsCarTutorialActive);
    EXPECT_EQ(tap->state, 1) << "the second text stays until the level ends";
    EXPECT_TRUE(tap->headerTextTutorial);
}

TEST_F(CarTutorialTest, ACrashThatReachedTheTargetDuringTheTutorialWinsWhenItEnds) {
    flow->levelContent = level;
    // With a target of 1, the single crash below is already enough to win, so the tutorial alone
    // holds the level open.
    flow->crashTarget = 1;
    StepSeconds(6.1);
    first.OnTap();
    flow->OnCrash();  // the first car's crash: the win waits for the tutorial
    EXPECT_FALSE(UIManager::IsLevelEnded);
    StepSeconds(2.1);
    second.OnTap();
    EXPECT_TRUE(UIManager::IsLevelEnded) << "won as the tutorial ends";
    EXPECT_EQ(flow->CrashCount, 1);
}

}  // namespace
