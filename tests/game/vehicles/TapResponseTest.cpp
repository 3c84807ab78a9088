/*
 * Checks what a tap does to a car in a small road network: its flags and speed, the move counter,
 * the haptic count, the order of the raised events and which car behind is set off. Wire() sends a
 * car's three channels into one journal, and Parked() places a car at a chosen spot and speed. The
 * tapping tests run a frame with Step() before the first tap. The tap time and the tutorial gate
 * are static, so they belong to no single car or tutorial.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/road/CarSlot.h"
#include "game/services/GameEvent.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/services/CountingHaptics.h"
#include "platform/services/Services.h"
#include "support/DrivingFixture.h"

namespace {

/// Writes the channel's name into a shared journal when raised.
struct Journal : IGameEventListener {
    std::string name;
    std::vector<std::string>* entries;
    Journal(std::string n, std::vector<std::string>* e) : name(std::move(n)), entries(e) {}
    void OnEventRaised() override { entries->push_back(name); }
};

class TapResponseTest : public testing_support::DrivingFixture {
protected:
    TapResponseTest() {
        haptics = std::make_shared<platform::CountingHaptics>();
        platform::Services::SetHaptics(haptics);
    }
    /// Gives `car` its three channels, each journaling its name.
    void Wire(CarWithAI& car) {
        for (auto [channel, name] : {std::pair{&car.onTap, "onTap"}, std::pair{&car.onMove, "onMove"},
                                     std::pair{&car.onStop, "onStop"}}) {
            *channel = std::make_shared<GameEvent>();
            // The channel gets a bare pointer, so the fixture keeps the journal alive; held
            // through unique_ptr, its address stays put when the vector grows.
            listeners.push_back(std::make_unique<Journal>(name, &raised));
            (*channel)->RegisterListener(listeners.back().get());
        }
    }
    /// A car on `road` at `percent` that runs no driving step, moving at `speed`.
    CarWithAI& Parked(const char* name, CarSlot* slot, double percent, float speed) {
        CarWithAI& car = net.AddCar(name, slot->Roads[0].get(), percent);
        // This stops the driving step only. A frame still moves the follower along its spline at
        // `followSpeed`, so the percent set below drifts once Step() runs.
        car.setEnabled(false);
        car.splineFollower->spline.Reset(car.CurrentRoad());
        car.splineFollower->SetPercent(percent);
        car.splineFollower->followSpeed = speed;
        return car;
    }
    int Medium() const { return haptics->count(platform::HapticPreset::MediumImpact); }

    std::shared_ptr<platform::CountingHaptics> haptics;
    std::vector<std::string> raised;
    std::vector<std::unique_ptr<Journal>> listeners;
};

// Speed decides the branch: a car at rest goes from 0 to 0.1, and the move counter falls from 3 to
// 2.
TEST_F(TapResponseTest, TappingAStandingCarSendsItOffSpendsAMoveAndRaisesMoveThenTap) {
    CarWithAI& car = net.AddCar("Held", net.S0->Roads[0].get(), 0);
    Wire(car);
    Step();
    ASSERT_EQ(car.CurrentSpeed(), 0);
    car.OnTap();
    EXPECT_EQ(raised, (std::vector<std::string>{"onMove", "onTap"}));
    EXPECT_TRUE(car.isTappedForSpeed);
    EXPECT_TRUE(car.isTriggered);
    EXPECT_FALSE(car.isTappedForStop);
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 0.1f);
    EXPECT_EQ(flow->MoveCount, 2);
    EXPECT_TRUE(car.currentCarSkin->Outline->enabled());
    EXPECT_EQ(car.currentCarSkin->Outline->color, platform::Color(1, 0, 0, 1));
    EXPECT_EQ(Medium(), 1);
    EXPECT_FLOAT_EQ(CarWithAI::lastTapTime, platform::Time::time());
    EXPECT_TRUE(log.Contains("Trigger"));
}

// The nearest car behind is the one with the highest percent below the tapped car's 0.5, so 0.2 is
// triggered and 0.1 is left alone. A braking tap costs a move as well.
TEST_F(TapResponseTest, TappingAMovingCarBrakesItRaisesStopThenTapAndTriggersTheMovingCarBehind) {
    CarWithAI& behind = Parked("Behind", net.L0, 0.2, 25);
    CarWithAI& further = Parked("Further", net.L0, 0.1, 25);
    CarWithAI& car = Parked("Car", net.L0, 0.5, 25);
    Wire(car);
    Step();
    car.OnTap();
    EXPECT_EQ(raised, (std::vector<std::string>{"onStop", "onTap"}));
    EXPECT_TRUE(car.isTappedForStop);
    EXPECT_FALSE(car.isTriggered);
    EXPECT_TRUE(car.IsBreaking);
    EXPECT_TRUE(car.currentCarSkin->trails[0]->emitting) << "skid marks";
    EXPECT_EQ(flow->MoveCount, 2);
    EXPECT_TRUE(behind.isTriggered) << "the nearest car behind on the same slot";
    EXPECT_FALSE(further.isTriggered);
    EXPECT_TRUE(log.Contains("TriggerBehindCar"));
}

struct BehindCase {
    const char* name;
    float speed;
    bool triggered, tappedForStop, crashed;
    bool expectTrigger;
};
void PrintTo(const BehindCase& c, std::ostream* os) { *os << c.name; }

class ChosenCarBehindTest : public TapResponseTest, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(ChosenCarBehindTest, IsTriggeredOnlyWhenItMovesUntouchedAndNoOtherCarStandsIn) {
    const BehindCase& c = GetParam();
    // At 0.3 this car is nearer to the tapped one at 0.5 than Fallback at 0.1, so it is chosen
    // whatever its state. Fallback is moving and untouched, so it would be triggered if the search
    // skipped an unfit car.
    CarWithAI& chosen = Parked("Chosen", net.L0, 0.3, c.speed);
    chosen.isTriggered = c.triggered;
    chosen.isTappedForStop = c.tappedForStop;
    chosen.IsCrashed = c.crashed;
    CarWithAI& fallback = Parked("Fallback", net.L0, 0.1, 25);
    CarWithAI& car = Parked("Car", net.L0, 0.5, 25);
    Step();
    car.OnTap();
    // A car triggered beforehand keeps its flag, so that row expects true although `expectTrigger`
    // is false.
    EXPECT_EQ(chosen.isTriggered, c.triggered || c.expectTrigger);
    EXPECT_FALSE(fallback.isTriggered) << "no fall-back to another car";
}

// Each row after the first changes one property of the `moving` row, so a failing row points to a
// single condition.
INSTANTIATE_TEST_SUITE_P(Behind, ChosenCarBehindTest,
                         ::testing::Values(BehindCase{"moving", 25, false, false, false, true},
                                           BehindCase{"standing", 0, false, false, false, false},
                                           BehindCase{"triggered", 25, true, false, false, false},
                                           BehindCase{"tapStopped", 25, false, true, false, false},
                                           BehindCase{"crashed", 25, false, false, true, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Only AtZero shares S0 with the tapped car, and it does not count as behind, so the search goes
// on to SS, which leads into S0. There 0.8 beats 0.4, being closer to S0.
TEST_F(TapResponseTest, WithNoCarBehindOnItsSlotTheCarFurthestOnTheSlotsLeadingInIsChosen) {
    CarWithAI& car = Parked("Car", net.S0, 0.05, 25);
    CarWithAI& atZero = Parked("AtZero", net.S0, 0.0, 25);
    CarWithAI& nearer = Parked("Nearer", net.SS, 0.8, 25);
    CarWithAI& back = Parked("Back", net.SS, 0.4, 25);
    Step();
    atZero.splineFollower->SetPercent(0);  // the frame moved it on
    car.OnTap();
    EXPECT_FALSE(atZero.isTriggered) << "percent 0 is never behind";
    EXPECT_TRUE(nearer.isTriggered);
    EXPECT_FALSE(back.isTriggered);
}

TEST_F(TapResponseTest, ASecondTapSpendsNoMoveButPlaysTheHapticAndMovesTheTapTime) {
    CarWithAI& car = net.AddCar("Held", net.S0->Roads[0].get(), 0);
    Wire(car);
    Step();
    car.OnTap();
    // Time has to pass here, or both taps would carry the same time and the last check could not
    // tell them apart.
    Step(30);
    raised.clear();
    car.OnTap();
    EXPECT_EQ(flow->MoveCount, 2);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Medium(), 2);
    EXPECT_FLOAT_EQ(CarWithAI::lastTapTime, platform::Time::time());
}

TEST_F(TapResponseTest, DuringTheCarTutorialOnlyTheExpectedCarWhenReadyAnswersATap) {
    CarWithAI& first = net.AddCar("First", net.S0->Roads[0].get(), 0);
    CarWithAI& second = net.AddCar("Second", net.S0->Roads[1].get(), 0);
    auto& tutorial = CreateNode("Tutorial").AddComponent<CarTutorial>();
    tutorial.targetCar1.Reset(&first);
    tutorial.targetCar2.Reset(&second);
    int tutorialTaps = 0;
    first.onCarTappedInTutorial.Add([&] { ++tutorialTaps; });
    Step();
    CarTutorial::IsCarTutorialActive = true;

    // Two refusals follow: the expected car while not ready, then the other car while ready.
    // Neither spends a move or touches lastTapTime, which stays at -1.
    CarTutorial::IsReadyToTap = false;
    first.OnTap();
    CarTutorial::IsReadyToTap = true;
    second.OnTap();
    EXPECT_EQ(Medium(), 2) << "each tap still plays the haptic";
    EXPECT_EQ(flow->MoveCount, 3);
    EXPECT_FLOAT_EQ(CarWithAI::lastTapTime, -1);
    EXPECT_EQ(tutorialTaps, 0);
    EXPECT_EQ(first.CurrentSpeed(), 0);

    first.OnTap();
    EXPECT_EQ(tutorialTaps, 1);
    EXPECT_TRUE(first.isTappedForSpeed);
    EXPECT_EQ(flow->MoveCount, 2);

    // The gate flags are static and would otherwise outlive the tutorial and go on blocking taps.
    platform::DestroyImmediate(&tutorial.node());
    EXPECT_FALSE(CarTutorial::IsCarTutorialActive) << "a destroyed tutorial lifts its gate";
    EXPECT_FALSE(CarTutorial::IsReadyToTap);
}

// The two delays lie on either side of the window's end: 1.5 s after the last tap still sets off
// the car behind, 2.5 s does not. TriggerBehindCar() is called directly, without a collision.
TEST_F(TapResponseTest, ACrashTriggersTheCarBehindWithinTheChainWindowOnly) {
    struct Case {
        double after;
        bool triggers;
    } cases[] = {{1.5, true}, {2.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        CarWithAI& wreck = Parked("Wreck", net.L0, 0.5, 25);
        CarWithAI& behind = Parked("Behind", net.L0, 0.3, 25);
        Step();
        CarWithAI::lastTapTime = platform::Time::time();
        StepSeconds(c.after);
        wreck.TriggerBehindCar();
        EXPECT_EQ(behind.isTriggered, c.triggers);
        // Cars left on L0 would still be there in the next pass, beside new ones placed at the
        // same percents.
        platform::DestroyImmediate(&wreck.node());
        platform::DestroyImmediate(&behind.node());
    }
}

TEST_F(TapResponseTest, TheStreakBreaksOnATapMoreThanFiveSecondsAfterTheLastOrWhenForced) {
    streak->lastTapTime = platform::Time::time();
    streak->currentCount = 2;
    StepSeconds(4);
    streak->ResetCrash(false);
    EXPECT_EQ(streak->currentCount, 2);
    // Ten seconds have now passed since the stamp, or six if the earlier call had moved it; both
    // are over five.
    StepSeconds(6);
    streak->ResetCrash(false);
    EXPECT_EQ(streak->currentCount, 0);
    EXPECT_FLOAT_EQ(streak->lastTapTime, platform::Time::time());
    streak->currentCount = 1;
    // No time has passed since the last reset, so only the `true` argument can clear the count.
    streak->ResetCrash(true);
    EXPECT_EQ(streak->currentCount, 0);
}

TEST_F(TapResponseTest, UsingAMoveShowsTheMovesLeft) {
    auto& label = CreateNode("Moves").AddComponent<platform::Text>();
    flow->MoveCountText.Reset(&label);
    flow->UseMove();
    EXPECT_EQ(flow->MoveCount, 2);
    EXPECT_EQ(label.text, "2");
}

}  // namespace
