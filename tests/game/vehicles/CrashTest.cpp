/*
 * Tests when a contact between two cars counts as a crash, what the crash does to both, how the
 * side of the hit picks the damage, and how cars leave the map. CrashTest::Car yields a car with a
 * crashable body; the tests then call OnTriggerEnter, Crash or the skin's own methods directly, or
 * let physics bring the cars together. Outcomes show in flow->CrashCount, the log, the car's flags
 * and its body. Cases run in loops destroy their cars at once, so that the next case begins
 * without them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/CountingHaptics.h"
#include "platform/services/Services.h"
#include "support/CrashFixture.h"
#include "support/LevelFixture.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

// Counts whole lines equal to "CRASH", which shows whether one contact was reported twice; a mere
// search for the text would not.
long CrashLines(const platform::LogCapture& log) {
    const std::vector<std::string> lines = log.Messages();
    return std::count(lines.begin(), lines.end(), std::string("CRASH"));
}

// The cast throws if another haptics service is installed. Callers compare counts from before and
// after, so earlier vibrations do not matter.
const platform::CountingHaptics& Haptics() {
    return dynamic_cast<const platform::CountingHaptics&>(platform::Services::haptics());
}

/// The level fixture, with crashable bodies.
class CrashTest : public testing_support::LevelFixture {
protected:
    /// A car that has started (and so taken its body from the catalogue), that body
    /// made crashable.
    CarWithAI& Car(const char* name, platform::SplinePath* road, double percent, std::vector<Direction> route = {}) {
        CarWithAI& car = net.AddCar(name, road, percent, std::move(route));
        Step();
        // Has to follow the step: starting the car swaps its body, and one dressed earlier would
        // be thrown away with the placeholder.
        body.Dress(car);
        return car;
    }

    testing_support::CrashBody body;
};

// The rule -------------------------------------------------------------------------------

TEST_F(CrashTest, CrashRuleTable) {
    enum Touch { NONE, TRIGGERED, TAPPED_FOR_STOP, CRASHED, LOCKED_TRIGGERED };
    struct Case {
        const char* what;
        Touch a, b;
        bool aOnScreen, bOnScreen;
        bool crash;
    };
    // Read together, the rows say: at least one car is triggered, tapped for stop or already
    // crashed; at least one is on screen; neither is locked by the tutorial; and not both have
    // crashed. The last row shows a crashed car passing the crash on, which adds to the count
    // again.
    const Case cases[] = {
        {"untouched pair", NONE, NONE, true, true, false},
        {"one triggered", TRIGGERED, NONE, true, true, true},
        {"the other tapped for stop", NONE, TAPPED_FOR_STOP, true, true, true},
        {"both off screen", TRIGGERED, NONE, false, false, false},
        {"only the toucher on screen", TRIGGERED, NONE, true, false, true},
        {"only the touched on screen", TRIGGERED, NONE, false, true, true},
        {"toucher tutorial-locked", LOCKED_TRIGGERED, NONE, true, true, false},
        {"touched tutorial-locked", TRIGGERED, LOCKED_TRIGGERED, true, true, false},
        {"both crashed", CRASHED, CRASHED, true, true, false},
        {"crashed car slides into an untouched one", CRASHED, NONE, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A on the feeder south of junction 0, B on the junction's west approach.
        CarWithAI& a = Car("A", net.SS->Roads[0].get(), 0.5);
        CarWithAI& b = Car("B", net.W0->Roads[0].get(), 0.5);
        Step();
        auto touch = [](CarWithAI& car, Touch t) {
            car.isTriggered = t == TRIGGERED || t == LOCKED_TRIGGERED;
            car.isTappedForStop = t == TAPPED_FOR_STOP;
            car.IsCrashed = t == CRASHED;
            car.isCrashLockedFromTutorial = t == LOCKED_TRIGGERED;
        };
        touch(a, c.a);
        touch(b, c.b);
        // A narrow view from low above: each car alone, both, or neither.
        const glm::vec3 pa = a.node().position(), pb = b.node().position();
        // The second argument sets how much is seen: 60 around the midpoint takes in both cars, 4
        // around one car leaves the other out. The two asserts confirm the view before the contact
        // is tried.
        if (c.aOnScreen && c.bOnScreen) LookAt((pa + pb) * 0.5f, 60);
        else if (c.aOnScreen) LookAt(pa, 4);
        else if (c.bOnScreen) LookAt(pb, 4);
        else LookAt({500, 0, 500}, 4);
        ASSERT_EQ(generator->IsInScreen(pa, false), c.aOnScreen);
        ASSERT_EQ(generator->IsInScreen(pb, false), c.bOnScreen);

        const int before = flow->CrashCount;
        log.Clear();
        // Where the case is a crash, this first call marks both cars as crashed, so the second
        // meets a pair that has crashed already and adds nothing. Calling one side only would not
        // show a double count.
        a.OnTriggerEnter(*b._collider);
        b.OnTriggerEnter(*a._collider);  // both cars hear of the same contact
        EXPECT_EQ(flow->CrashCount - before, c.crash ? 1 : 0);
        EXPECT_EQ(CrashLines(log), c.crash ? 1 : 0);
        if (c.crash) {
            EXPECT_TRUE(a.IsCrashed);
            EXPECT_TRUE(b.IsCrashed);
        } else {
            EXPECT_EQ(a.IsCrashed, c.a == CRASHED);
            EXPECT_EQ(b.IsCrashed, c.b == CRASHED);
        }
        platform::DestroyImmediate(&a.node());
        platform::DestroyImmediate(&b.node());
    }
}

TEST_F(CrashTest, WithoutALevelGeneratorACrashCountsAsOnScreen) {
    // Destroyed at once, so that Instance is null before the contact. In the table above this same
    // view puts both cars off screen, and nothing is counted there.
    platform::DestroyImmediate(&generator->node());
    ASSERT_EQ(LevelGenerator::Instance(), nullptr);
    CarWithAI& a = Car("A", net.SS->Roads[0].get(), 0.5);
    CarWithAI& b = Car("B", net.W0->Roads[0].get(), 0.5);
    LookAt({500, 0, 500}, 4);  // nowhere near: the view does not matter without the test
    a.isTriggered = true;
    log.Clear();
    a.OnTriggerEnter(*b._collider);
    EXPECT_EQ(flow->CrashCount, 1);
    EXPECT_TRUE(a.IsCrashed && b.IsCrashed);
    EXPECT_EQ(CrashLines(log), 1);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(CrashTest, ContactWithSomethingThatIsNoCarIsIgnored) {
    CarWithAI& a = Car("A", net.SS->Roads[0].get(), 0.5);
    // Triggered, so that the contact fails only because the slot's collider has no car behind it.
    a.isTriggered = true;
    Step();
    a.OnTriggerEnter(*net.S0->GetComponent<platform::Collider>());
    EXPECT_FALSE(a.IsCrashed);
    EXPECT_EQ(flow->CrashCount, 0);
}

// What a crash does ---------------------------------------------------------------------

TEST_F(CrashTest, SideImpactStopsKicksApartAndDentsTheFacingSides) {
    // B drives north on the feeder; A stands 2.5 units to its right (east), facing north too.
    CarWithAI& b = Car("B", net.SS->Roads[0].get(), 0.5);
    CarWithAI& a = Car("A", net.SS->Roads[0].get(), 0.2);
    a.node().setPosition(b.node().position() + glm::vec3(2.5f, 0, 0));
    b.isTriggered = true;
    b.splineFollower->followSpeed = 20;
    const int hapticsBefore = Haptics().count(platform::HapticPreset::MediumImpact);

    b.OnTriggerEnter(*a._collider);
    a.OnTriggerEnter(*b._collider);

    EXPECT_EQ(flow->CrashCount, 1);
    EXPECT_EQ(streak->currentCount, 1);
    EXPECT_EQ(Haptics().count(platform::HapticPreset::MediumImpact) - hapticsBefore, 2);  // one per car
    // The crash hands the car over from the spline to physics: the follower is off, the rigidbody
    // is no longer kinematic and the collider is solid instead of a trigger. The shadow, selector
    // and outline are switched off with it.
    for (CarWithAI* car : {&a, &b}) {
        SCOPED_TRACE(car->node().name);
        EXPECT_TRUE(car->IsCrashed);
        EXPECT_EQ(car->CurrentSpeed(), 0);
        EXPECT_FALSE(car->splineFollower->enabled());
        EXPECT_FALSE(car->rb->isKinematic);
        EXPECT_FALSE(car->_collider->isTrigger);
        EXPECT_FALSE(car->currentCarSkin->shadowPlane->activeSelf());
        EXPECT_FALSE(car->currentCarSkin->SelectorParent->activeSelf());
        EXPECT_FALSE(car->currentCarSkin->Outline->enabled());
    }
    // Kicked apart: A to the east, B to the west, each 3 units/s plus a little lift.
    EXPECT_NEAR(a.rb->velocity().x, 3, 1e-3);
    EXPECT_NEAR(b.rb->velocity().x, -3, 1e-3);
    EXPECT_NEAR(a.rb->velocity().y, 0.1, 1e-3);

    Step(6);  // the dents take 0.05 s
    auto weights = [](const CarWithAI& car) { return car.currentCarSkin->skinnedMeshRenderer->blendShapeWeights(); };
    // B was hit on its right (shape 3), A on its left (shape 7).
    EXPECT_EQ(weights(b), (std::vector<float>{0, 0, 0, 100, 0, 0, 0, 0}));
    EXPECT_EQ(weights(a), (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 100}));
}

TEST_F(CrashTest, ACrashTriggersTheMovingCarBehindOnlyWithinTheChainWindow) {
    for (float sinceTap : {1.5f, 2.5f}) {
        SCOPED_TRACE(sinceTap);
        CarWithAI& front = Car("Front", net.SS->Roads[0].get(), 0.6);
        CarWithAI& behind = Car("Behind", net.SS->Roads[0].get(), 0.3);
        CarWithAI& other = Car("Other", net.W0->Roads[0].get(), 0.5);
        Step();
        // Only a moving car is passed the trigger, so the one behind needs a speed.
        behind.splineFollower->followSpeed = 10;
        // lastTapTime is shared by all cars; setting it back makes the last tap sinceTap seconds
        // old. With the clock at 10 and sinceTap at 1.5 it becomes 8.5.
        CarWithAI::lastTapTime = platform::Time::time() - sinceTap;
        front.Crash(other);
        // The limit is read from the level: a tap younger than TriggerTimePerTap passes the
        // trigger on, an older one does not.
        EXPECT_EQ(behind.isTriggered, sinceTap < level->TriggerTimePerTap);
        for (CarWithAI* car : {&front, &behind, &other}) platform::DestroyImmediate(&car->node());
    }
}

TEST_F(CrashTest, ATappedCarDrivingIntoAStandingOneCrashesBothOnceThroughPhysics) {
    // The car held on the south approach is sent straight across junction 0 into a car
    // standing on the road north of it.
    CarWithAI& runner = Car("Runner", net.S0->Roads[0].get(), 0, {Direction::FORWARD});
    CarWithAI& parked = Car("Parked", net.N0->Roads[0].get(), 0.05);
    Step();
    ASSERT_TRUE(runner.IsStoppedByIntersection);
    runner.OnTap();
    // Ends at the crash, or after 180 frames, so that a miss fails the checks below instead of
    // running forever.
    for (int i = 0; i < 180 && !parked.IsCrashed; ++i) Step();
    EXPECT_TRUE(runner.IsCrashed);
    EXPECT_TRUE(parked.IsCrashed);
    // More frames give the two bodies the chance to touch again; the count has to stay at 1.
    Step(30);
    EXPECT_EQ(flow->CrashCount, 1);
    EXPECT_EQ(CrashLines(log), 1);
    // The runner's nose and the parked car's tail took it.
    EXPECT_EQ(runner.currentCarSkin->skinnedMeshRenderer->GetBlendShapeWeight(1), 100);
    EXPECT_EQ(parked.currentCarSkin->skinnedMeshRenderer->GetBlendShapeWeight(5), 100);
}

// Damage sectors -------------------------------------------------------------------------

TEST(CarSkinYaw, WorkedAnglesWithTheSectorOffset) {
    platform::Node self("Self");
    struct Case {
        float angle, yaw;
    };
    // The yaw is the angle plus 22.5, brought into the range from 0 to 360: -90 becomes 270 + 22.5
    // = 292.5, and -22.5 becomes 0. The offset puts straight ahead in the middle of a 45 degree
    // sector instead of on its edge.
    for (const Case& c : {Case{0, 22.5f}, Case{90, 112.5f}, Case{180, 202.5f}, Case{-180, 202.5f},
                          Case{-90, 292.5f}, Case{23, 45.5f}, Case{-22.5f, 0}}) {
        const float rad = glm::radians(c.angle);
        const glm::vec3 target{5 * std::sin(rad), 3, 5 * std::cos(rad)};  // height plays no part
        EXPECT_NEAR(CarSkin::GetYawToTarget(self, target), c.yaw, 1e-3) << c.angle;
    }
    // With next to no sideways distance there is no direction to measure, and the result is plain
    // 0, not 22.5.
    EXPECT_EQ(CarSkin::GetYawToTarget(self, {0.0001f, 7, 0}), 0);  // straight above
    // The node's own heading counts: turned to face +x, a target at +x is ahead.
    self.setEulerAngles({0, 90, 0});
    EXPECT_NEAR(CarSkin::GetYawToTarget(self, {5, 0, 0}), 22.5f, 1e-3);
}

TEST_F(CrashTest, DamageSectorTable) {
    const int FR = 0, FL = CarSkin::frontLeft, BR = CarSkin::backRight, BL = CarSkin::backLeft;
    struct Case {
        float angle;
        std::set<int> dents, wheels, doors;
    };
    // With the yaw as above and 45 degrees to a sector, 23 gives 45.5, which is sector 1 and dents
    // shape 2, while 0 gives 22.5, sector 0. Hits straight from the front or back dent three
    // shapes and take two wheels; a hit square on the side dents one shape and takes two doors but
    // no wheel.
    const Case cases[] = {
        {0, {0, 1, 2}, {FR, FL}, {}},       {23, {2}, {FR}, {FR}},          {90, {3}, {}, {FR, BR}},
        {135, {4}, {BR}, {}},                {180, {4, 5, 6}, {BL, BR}, {BL, BR}}, {-135, {6}, {BL}, {BL}},
        {-90, {7}, {}, {FL, BL}},            {-45, {0}, {FL}, {FL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CarWithAI& car = Car("Car", net.SS->Roads[0].get(), 0.5);
        Step();
        CarSkin& skin = *car.currentCarSkin;
        platform::Node& other = CreateNode("Other");
        const float rad = glm::radians(c.angle);
        // TransformPoint places the other node relative to the skin, so the angle holds whichever
        // way the car faces.
        other.setPosition(skin.node().TransformPoint({5 * std::sin(rad), 0, 5 * std::cos(rad)}));
        skin.Crash(other);
        Step(6);
        std::set<int> dents, wheels, doors;
        for (int i = 0; i < 8; ++i)
            if (skin.skinnedMeshRenderer->GetBlendShapeWeight(i) == 100) dents.insert(i);
        for (int i = 0; i < 4; ++i) {
            // A thrown part is moved under the level node, so its parent tells whether it came
            // off.
            if (skin.wheels[static_cast<std::size_t>(i)]->parent() == &level->node()) wheels.insert(i);
            if (skin.doors[static_cast<std::size_t>(i)]->parent() == &level->node()) doors.insert(i);
        }
        EXPECT_EQ(dents, c.dents);
        EXPECT_EQ(wheels, c.wheels);
        EXPECT_EQ(doors, c.doors);
        platform::DestroyImmediate(&car.node());
        platform::DestroyImmediate(&other);
    }
}

TEST_F(CrashTest, ThrownPartsFlyOffOnceWithTheirDrawnKickAndSpin) {
    CarWithAI& car = Car("Car", net.SS->Roads[0].get(), 0.5);
    Step();
    CarSkin& skin = *car.currentCarSkin;
    platform::Node& wheel = *skin.wheels[static_cast<std::size_t>(skin.frontRight)];
    platform::Node& door = *skin.doors[static_cast<std::size_t>(skin.frontRight)];
    const glm::vec3 wheelAt = wheel.position();
    // Taken before the throw, while the wheel still sits in its place: the kick points from the
    // skin's origin through it.
    const glm::vec3 out = glm::normalize(wheelAt - skin.node().position());

    skin.ThrowWheel(skin.frontRight);
    skin.ThrowDoor(skin.frontRight);
    EXPECT_EQ(wheel.parent(), &level->node());
    EXPECT_NEAR(glm::distance(wheel.position(), wheelAt), 0, 1e-4);  // keeps its place in the world
    auto* wheelBody = wheel.GetComponent<platform::Rigidbody>();
    EXPECT_TRUE(wheel.GetComponent<platform::Collider>()->enabled());
    EXPECT_FALSE(wheelBody->isKinematic);
    // 5 units/s straight out plus a whole 0, 1 or 2 on each axis.
    const glm::vec3 extra = wheelBody->velocity() - 5.0f * out;
    // What remains after taking off the kick must be a whole number from 0 to 2; a remainder of
    // 0.5 on an axis would mean the kick itself was off.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(extra[axis], std::round(extra[axis]), 1e-3);
        EXPECT_GE(std::round(extra[axis]), 0);
        EXPECT_LE(std::round(extra[axis]), 2);
    }
    const glm::vec3 wheelSpin = wheelBody->angularVelocity();
    const glm::vec3 doorSpin = door.GetComponent<platform::Rigidbody>()->angularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(wheelSpin[axis], 20);
        EXPECT_LE(wheelSpin[axis], 49);
        EXPECT_GE(doorSpin[axis], 0);
        EXPECT_LE(doorSpin[axis], 29);
    }

    // A later crash on the same side leaves them be and draws nothing for them.
    const glm::vec3 velocity = wheelBody->velocity();
    // Draws once to learn what seed 77 gives first, then seeds again: if either throw drew a
    // number, the draw after them would almost surely come out different.
    platform::Random::InitState(77);
    const int expectedDraw = platform::Random::Range(0, 1000);
    platform::Random::InitState(77);
    skin.ThrowWheel(skin.frontRight);
    skin.ThrowDoor(skin.frontRight);
    EXPECT_EQ(platform::Random::Range(0, 1000), expectedDraw);
    EXPECT_EQ(wheelBody->velocity(), velocity);
    EXPECT_EQ(wheel.parent(), &level->node());
}

// Exit -------------------------------------------------------------------------------------

TEST_F(CrashTest, ExitTakesTheCarOffItsSlotCountsItAndDestroysItAtTheEndOfTheFrame) {
    CarWithAI& car = Car("Leaving", net.N0->Roads[0].get(), 0.5);
    int emptied = 0;
    net.N0->OnSlotEmpty.Add([&] { ++emptied; });
    const int outside = level->outsideCarCount;
    // A Ref turns false when its node is destroyed, so it can be asked after the step, when the
    // car itself may no longer be used.
    platform::Ref<platform::Node> node(&car.node());

    car.Exit();
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(net.N0->Vehicles.empty());
    EXPECT_EQ(level->outsideCarCount, outside + 1);
    EXPECT_FALSE(node->activeSelf());
    EXPECT_TRUE(node);  // still there until the frame ends
    Step();
    EXPECT_FALSE(node);
}

TEST_F(CrashTest, ACarDrivingOffTheEndOfItsRouteExits) {
    // N1 leads nowhere: the road change at its end takes the car out.
    CarWithAI& car = Car("Leaving", net.S1->Roads[0].get(), 0.9, {Direction::FORWARD});
    // Triggered, so that the car is not held on the approach S1 and Move can set it going.
    car.isTriggered = true;
    platform::Ref<platform::Node> node(&car.node());
    Step();
    car.Move(0.1f);
    const int outside = level->outsideCarCount;
    // node turns false on destruction, which ends the loop; 600 frames are the limit for the drive
    // to N1 and off its end.
    for (int i = 0; i < 600 && node; ++i) Step();
    EXPECT_FALSE(node);
    EXPECT_EQ(level->outsideCarCount, outside + 1);
    EXPECT_TRUE(net.N1->Vehicles.empty());
}

}  // namespace
