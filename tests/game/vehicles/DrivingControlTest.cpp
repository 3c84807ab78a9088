/*
 * Runs cars on the fixture's roads frame by frame and checks how driving control changes their
 * speed, braking, body tilt, wheels, sounds and log. A test places a car, often sets its speed or
 * position directly to skip the run-up, calls Step to advance, then reads the state the car is
 * left in. Expected speeds are a rate per second times the frame length, so the number of frames
 * given to Step matters. Some tests disable the car and call its methods by hand, which keeps its
 * own driving control out of the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/road/CarSlot.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/math/Rotation.h"
#include "support/DrivingFixture.h"

namespace {

using testing_support::RoadFixture;
// Step must advance time by this same amount: a gain of 20 per second comes to about 0.333 per
// step.
constexpr float frame = 1.0f / 60.0f;

bool Has(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

/// Gap from the front of `behind`'s box (where its ray starts) to the back of `ahead`'s box.
double Gap(const CarWithAI& behind, const CarWithAI& ahead) {
    // Distance counts from the start of each car's own road, so the gap is meaningful only while
    // both share a road. Cars at 20 and 31.05 give 31.05 - 20 - 4.05 = 7.
    auto driven = [](const CarWithAI& car) { return car.splineFollower->percent() * car.CurrentRoad()->length(); };
    return driven(ahead) - driven(behind) - 4.05;
}

int BrakeSkids(const CarWithAI& car) {
    int on = 0;
    for (const auto& trail : car.currentCarSkin->trails) on += trail->emitting ? 1 : 0;
    return on;
}

/// Pitch of the body's tilt node in degrees, signed.
float Pitch(const CarWithAI& car) {
    // The angle is read back between 0 and 360, so a backward tilt of 2 degrees arrives as 358 and
    // becomes -2.
    const float x = car.currentCarSkin->meshRotateParent->localEulerAngles().x;
    return x > 180 ? x - 360 : x;
}

// Tests compare this with an earlier reading, as other sounds may have played before. The cast
// throws std::bad_cast if another kind of device is installed.
int Plays() { return dynamic_cast<platform::SilentAudioDevice&>(platform::Audio::device()).playCount(); }

class DrivingControlTest : public testing_support::DrivingFixture {};

TEST_F(DrivingControlTest, AnUntouchedCarOnAFreeLaneStartsAtOnceAndGainsTwentyPerSecondUpToTwentyFive) {
    CarWithAI& car = LaneCar("Car", 0);
    Step();
    EXPECT_NEAR(car.CurrentSpeed(), 0.1f + 20 * frame, 1e-4);
    EXPECT_EQ(car.logs.front(), "Move");
    EXPECT_EQ(car.animationType, CarWithAI::VehicleAnimationType::ACCELERATE);
    // With the first frame this makes 30, half a second, so the speed is 0.1 + 10 = 10.1.
    Step(29);
    EXPECT_NEAR(car.CurrentSpeed(), 0.1f + 20 * 30 * frame, 1e-3);
    Step(60);
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 25);
}

TEST_F(DrivingControlTest, ACarTappedWhileStandingReachesFiftyAfterAboutPointEightThreeSeconds) {
    CarWithAI& car = net.AddCar("Held", net.S0->Roads[0].get(), 0);  // S0 is no source: it waits
    Step();
    ASSERT_TRUE(car.IsStoppedByIntersection);
    ASSERT_EQ(car.CurrentSpeed(), 0);
    car.OnTap();
    EXPECT_FALSE(car.IsStoppedByIntersection);
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 0.1f);
    // 60 per second is 1 per frame, so 49 frames end at 49.1. The next would give 50.1 and is cut
    // to 50.
    Step(49);
    EXPECT_NEAR(car.CurrentSpeed(), 49.1f, 1e-3) << "60 per second";
    Step();
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 50);
    Step(30);
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 50) << "twice the top speed at most";
}

TEST_F(DrivingControlTest, TrafficWithinEightUnitsBrakesToFifteenAndHoldsItThenWithinOneUnitStops) {
    CarWithAI& car = LaneCar("Car", 20);
    car.splineFollower->followSpeed = 25;
    // Its back is 7 units ahead, inside the 8 that cause braking but well short of the 1 that
    // stops the car. Its speed equals the braking floor of 15, so the gap settles.
    CarWithAI& ahead = Obstacle("Ahead", 20 + 4.05 + 7, 15);
    Step();
    EXPECT_TRUE(car.IsBreaking);
    EXPECT_EQ(BrakeSkids(car), 1);
    EXPECT_NEAR(car.CurrentSpeed(), 25 - 45 * frame, 1e-4);
    EXPECT_TRUE(Has(car.logs, "SetBreaking True"));
    // Each frame takes off 45 / 60 = 0.75, so going from 25 to 15 needs 14 frames, well within
    // these 30.
    Step(30);
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 15);
    Step(60);
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 15) << "braking never goes below 15";
    EXPECT_TRUE(car.IsBreaking);

    ahead.splineFollower->followSpeed = 0;
    Step(60);
    EXPECT_EQ(car.CurrentSpeed(), 0);
    EXPECT_FALSE(car.IsBreaking);
    EXPECT_EQ(BrakeSkids(car), 0);
    EXPECT_EQ(car.logs.back(), "SetBreaking False");
    EXPECT_TRUE(Has(car.logs, "Stop"));
    EXPECT_GT(Gap(car, ahead), 0);
    EXPECT_LT(Gap(car, ahead), 1);
    Step(30);
    EXPECT_EQ(car.CurrentSpeed(), 0) << "a standing car does not creep into the car ahead";
}

TEST_F(DrivingControlTest, ABrakingCarResumesWhenTheLaneClears) {
    CarWithAI& car = LaneCar("Car", 20);
    car.splineFollower->followSpeed = 25;
    CarWithAI& ahead = Obstacle("Ahead", 20 + 4.05 + 7, 15);
    Step(40);
    ASSERT_TRUE(car.IsBreaking);
    ahead.splineFollower->SetPercent(0.9);
    Step(3);
    EXPECT_FALSE(car.IsBreaking);
    EXPECT_EQ(BrakeSkids(car), 0);
    EXPECT_GT(car.CurrentSpeed(), 15);
    Step(60);
    EXPECT_FLOAT_EQ(car.CurrentSpeed(), 25);
}

TEST_F(DrivingControlTest, ATapStoppedCarLosesOneHundredTwelvePointFivePerSecondAndStopsNearPointOneSecond) {
    CarWithAI& car = LaneCar("Car", 20);
    car.splineFollower->followSpeed = 25;
    Step();
    ASSERT_FLOAT_EQ(car.CurrentSpeed(), 25);
    car.OnTap();
    EXPECT_TRUE(car.isTappedForStop);
    EXPECT_TRUE(car.IsBreaking);
    float before = car.CurrentSpeed();
    int frames = 0;
    while (car.CurrentSpeed() > 0 && frames < 60) {
        Step();
        ++frames;
        // Each frame takes 112.5 / 60 = 1.875: 23.125, 21.25, 19.375, 17.5, 15.625. The sixth
        // would give 13.75, below 15, so the speed drops straight to 0, and that larger drop is
        // left out of the rate check.
        if (car.CurrentSpeed() > 0) {
            EXPECT_NEAR(before - car.CurrentSpeed(), 112.5f * frame, 1e-3) << "frame " << frames;
            before = car.CurrentSpeed();
        }
    }
    EXPECT_EQ(frames, 6) << "the step that would end at 15 or less stops the car";
    EXPECT_EQ(car.animationType, CarWithAI::VehicleAnimationType::STOP);
    const int plays = Plays();
    Step(60);
    EXPECT_EQ(car.CurrentSpeed(), 0) << "stopped for good";
    EXPECT_EQ(Plays(), plays) << "no further brake sound";
    EXPECT_EQ(car.animationType, CarWithAI::VehicleAnimationType::STOP);
}

struct AheadCase {
    const char* name;
    bool crashed;
    bool tappedForStop;
    bool brakes;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.name; }

class TriggeredCarTest : public testing_support::DrivingFixture, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(TriggeredCarTest, BrakesOnlyForAWreckOrATapStoppedCarAndNeverStopsForIt) {
    const AheadCase& c = GetParam();
    CarWithAI& car = LaneCar("Car", 20);
    // The flags put the car in its fast state without a tap, so when it does not brake it must
    // climb from 25 to 50.
    car.isTriggered = car.isTappedForSpeed = true;
    car.splineFollower->followSpeed = 25;
    CarWithAI& ahead = Obstacle("Ahead", 20 + 4.05 + 7);
    ahead.IsCrashed = c.crashed;
    ahead.isTappedForStop = c.tappedForStop;
    // Driving control only: the contact that follows must not become a crash.
    ahead.isCrashLockedFromTutorial = true;
    Step();
    EXPECT_EQ(car.IsBreaking, c.brakes);
    Step(60);
    if (c.brakes) {
        EXPECT_FLOAT_EQ(car.CurrentSpeed(), 15) << "it rolls on into the car ahead";
        EXPECT_TRUE(car.IsBreaking);
    } else {
        EXPECT_FLOAT_EQ(car.CurrentSpeed(), 50);
    }
    EXPECT_FALSE(Has(car.logs, "Stop"));
}

// The last argument makes the case name part of the test name, so names must be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Ahead, TriggeredCarTest,
                         ::testing::Values(AheadCase{"untouched", false, false, false},
                                           AheadCase{"crashed", true, false, true},
                                           AheadCase{"tapStopped", false, true, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(DrivingControlTest, TrafficAheadIsTheSameSlotANeighbourSlotOrTheSameJunctionPastItsHaltingPoint) {
    // The return type is spelled out because plain deduction would drop the reference and return
    // by value.
    auto park = [&](const char* name, CarSlot* slot, int road, double percent) -> CarWithAI& {
        CarWithAI& car = net.AddCar(name, slot->Roads[static_cast<std::size_t>(road)].get(), percent);
        car.setEnabled(false);
        car.splineFollower->spline.Reset(car.CurrentRoad());
        car.splineFollower->SetPercent(percent);
        return car;
    };
    CarWithAI& s0 = park("S0car", net.S0, 0, 0.05);
    CarWithAI& s0right = park("S0right", net.S0, 1, 0.5);
    CarWithAI& ss = park("SScar", net.SS, 0, 0.5);
    // At 0.3 this car is past the 0.1 limit and counts; W0halted at 0.05 is before it and does
    // not.
    CarWithAI& w0inside = park("W0inside", net.W0, 0, 0.3);
    CarWithAI& w0halted = park("W0halted", net.W0, 0, 0.05);
    CarWithAI& s1 = park("S1car", net.S1, 0, 0.5);
    CarWithAI& n0 = park("N0car", net.N0, 0, 0.5);
    // Order matters: current looks ahead and other is what it may react to. S0car counts for
    // SScar, but not the reverse.
    struct Case {
        const char* name;
        const CarWithAI& current;
        const CarWithAI& other;
        bool counts;
    } cases[] = {
        {"same slot", s0, s0right, true},
        {"forward neighbour", ss, s0, true},
        {"right neighbour", n0, s1, true},
        {"same junction past 0.1", s0, w0inside, true},
        {"same junction at its halting point", s0, w0halted, false},
        {"the slot behind", s0, ss, false},
        {"a lane of another junction", s0, s1, false},
        {"another junction's lane from a plain slot", ss, s1, false},
        {"two slots on", ss, n0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarWithAI::IsInIntersectionOrForwardRoad(c.current, c.other), c.counts) << c.name;
}

TEST_F(DrivingControlTest, ACarTheRayMeetsOnAnUnrelatedSlotIsNoTraffic) {
    // The rounds differ in just the slot the crossing car is listed on. Braking in the L0 round
    // shows that the ray does meet the car, so the lack of it for SS comes from the slot.
    for (CarSlot* slot : {net.SS, net.L0}) {
        SCOPED_TRACE(slot->node().name);
        CarWithAI& car = LaneCar("Car", 20);
        car.splineFollower->followSpeed = 25;
        // Listed on `slot` but standing across the lane 5 units ahead, as on a crossing road.
        CarWithAI& crossing = net.AddCar("Crossing", slot->Roads[0].get(), 0.5);
        crossing.setEnabled(false);
        // Switched off so that the follower does not pull the car back onto its own road.
        crossing.splineFollower->follow = false;
        crossing.node().SetPositionAndRotation(car.node().position() + glm::vec3(0, 0, 4.05f + 5 + 1),
                                               platform::QuaternionFromEuler({0, 90, 0}));
        Step();
        EXPECT_EQ(car.IsBreaking, slot == net.L0);
        // Clears the lane for the next round; neither reference may be used after its node is
        // destroyed.
        platform::DestroyImmediate(&car.node());
        platform::DestroyImmediate(&crossing.node());
    }
}

TEST_F(DrivingControlTest, WheelsRollWithSpeedAndTheFrontOnesSteerAtMostThirtyDegrees) {
    CarWithAI& car = net.AddCar("Car", nullptr, 0);
    car.setEnabled(false);
    platform::Node& pathNode = CreateNode("Corner");
    auto& corner = pathNode.AddComponent<platform::SplinePath>();
    corner.type = platform::SplineType::Linear;
    corner.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 1}, {10, 0, 1}});
    car.splineFollower->spline.Reset(&corner);
    car.splineFollower->followSpeed = 0;
    car.splineFollower->SetPercent(0);
    Step();
    const auto& wheels = car.currentCarSkin->wheels;

    car.UpdateWheels();
    EXPECT_EQ(car.wheelAngleVector, glm::vec3(0)) << "a standing car keeps its wheels";
    EXPECT_EQ(wheels[0]->localEulerAngles(), glm::vec3(0));

    car.splineFollower->followSpeed = 6;
    car.UpdateWheels();
    // One frame rolls the wheels by 6 * 100 / 60 = 10 degrees.
    EXPECT_NEAR(car.wheelAngleVector.x, 6 * 100 * frame, 1e-3);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const glm::vec3 angles = wheels[i]->localEulerAngles();
        EXPECT_NEAR(angles.x, 10, 1e-3) << i;
        // A point 3 units along the path lies 2 units into the second leg, so the wanted angle
        // exceeds 30 and is limited. Wheels 0 and 1 steer; the others keep y at 0.
        EXPECT_NEAR(angles.y, i < 2 ? 30 : 0, 1e-3) << "a right-angle corner 3 units ahead, wheel " << i;
    }
}

TEST_F(DrivingControlTest, TheBodyTiltsForwardOnBrakingAndBackOnStartingWithOneSoundPerChange) {
    CarWithAI& car = LaneCar("Car", 20);
    // Disabled so that driving control starts no animation itself; Step still advances the tilt
    // tween.
    car.setEnabled(false);
    Step();
    const int plays = Plays();
    car.BreakAnimation();
    car.BreakAnimation();
    EXPECT_EQ(Plays(), plays + 1) << "one brake sound";
    EXPECT_EQ(car.audioSource->clip.get(), net.brakeClip.get());
    Step(10);
    EXPECT_NEAR(Pitch(car), 2, 1e-3) << "the nose stays down while braking";
    EXPECT_FALSE(car.rotateTween.IsActive());

    car.StopAnimation();
    // The tilt peaks at 3 and returns within the 20 frames, so it is sampled after each one; the
    // final angle would show only 0.
    float deepest = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        deepest = std::max(deepest, Pitch(car));
    }
    EXPECT_NEAR(deepest, 3, 1e-3);
    EXPECT_NEAR(Pitch(car), 0, 1e-3) << "and back to level";
    EXPECT_FALSE(car.rotateTween.IsActive());

    car.AccelerateAnimation();
    EXPECT_EQ(car.audioSource->clip.get(), net.engineClip.get());
    EXPECT_TRUE(car.audioSource->isPlaying());
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        Step();
        highest = std::min(highest, Pitch(car));
    }
    EXPECT_NEAR(highest, -2, 1e-3);
    EXPECT_NEAR(Pitch(car), 0, 1e-3);
    car.StopAnimation();
    EXPECT_FALSE(car.audioSource->isPlaying()) << "stopping cuts the engine sound";
}

TEST_F(DrivingControlTest, AHeldCarNeitherStartsNorBrakesByItself) {
    CarWithAI& car = net.AddCar("Held", net.S0->Roads[0].get(), 0);
    Step(60);
    EXPECT_TRUE(car.IsStoppedByIntersection);
    EXPECT_EQ(car.CurrentSpeed(), 0);
    EXPECT_EQ(std::count(car.logs.begin(), car.logs.end(), "Move"), 0);
}

TEST_F(DrivingControlTest, MoveOnACarWhoseFollowerIsOffOnlyRecordsIt) {
    CarWithAI& car = net.AddCar("Wreck", net.S0->Roads[0].get(), 0);
    Step();
    // The earlier frame has put the car on hold. Emptying the log afterwards means that the entry
    // checked below comes from this Move call alone.
    car.splineFollower->follow = false;
    car.logs.clear();
    car.Move(0.1f);
    EXPECT_EQ(car.logs, (std::vector<std::string>{"Move"}));
    EXPECT_TRUE(car.IsStoppedByIntersection);
    EXPECT_EQ(car.CurrentSpeed(), 0);
}

TEST_F(DrivingControlTest, TheExitNoticeRepeatsWhileAMovingCarIsWithinFourUnitsOfItsJunctionRoadsEnd) {
    CarWithAI& car = net.AddCar("Car", net.W0->Roads[0].get(), 0);  // W0 is the source: it drives in
    int notices = 0;
    car.OnExitIntersection = [&](CarWithAI& c) {
        EXPECT_EQ(&c, &car);
        ++notices;
    };
    Step(30);
    EXPECT_EQ(notices, 0);
    while (Driven(car) < car.CurrentRoad()->length() - 3.5) Step();
    // 3.5 is inside the limit of 4, so a notice is due. How many have come depends on the speed
    // over that half unit, hence one or more.
    const int first = notices;
    EXPECT_GE(first, 1);
    Step();
    EXPECT_EQ(notices, first + 1);
}

TEST_F(DrivingControlTest, StopPointAndMoveGuaranteeReadTheNextSlotAndTheJunction) {
    CarWithAI& lane = LaneCar("Lane", 195);
    lane.setEnabled(false);
    Step();
    EXPECT_FALSE(lane.IsNextSlotStopForMovingCars()) << "L1 is plain and empty";
    EXPECT_FALSE(lane.IsCloseToStopPoint());
    EXPECT_TRUE(lane.IsMoveGuaranteeForTappedCar());

    CarWithAI& feeder = net.AddCar("Feeder", net.SS->Roads[0].get(), 0.9);
    feeder.setEnabled(false);
    feeder.splineFollower->spline.Reset(feeder.CurrentRoad());
    feeder.splineFollower->SetPercent(0.9);
    EXPECT_TRUE(feeder.IsNextSlotStopForMovingCars()) << "S0 is an intersection slot";
    EXPECT_TRUE(feeder.IsCloseToStopPoint()) << "3 units from the end";
    EXPECT_TRUE(feeder.IsMoveGuaranteeForTappedCar());

    CarWithAI& inside = net.AddCar("Inside", net.W0->Roads[0].get(), 0.5);
    inside.setEnabled(false);
    inside.splineFollower->spline.Reset(inside.CurrentRoad());
    inside.splineFollower->SetPercent(0.5);
    CarWithAI& waiting = net.AddCar("Waiting", net.S0->Roads[0].get(), 0);
    waiting.setEnabled(false);
    EXPECT_FALSE(waiting.IsMoveGuaranteeForTappedCar()) << "a car in the junction's centre";
    // At 0.05 the car is before the 0.1 halting point, so it no longer blocks the car waiting on
    // S0.
    inside.splineFollower->SetPercent(0.05);
    EXPECT_TRUE(waiting.IsMoveGuaranteeForTappedCar());
    EXPECT_FALSE(waiting.IsSlotStopOnSlotChange());
}

}  // namespace
