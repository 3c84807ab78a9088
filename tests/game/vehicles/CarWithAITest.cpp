/*
 * Tests how a car takes its seat on a road, follows its route from slot to slot, leaves the map
 * and gets its body and colour. As a rule a test adds a car to the shared road network, net, and
 * lets Step run the car's start. Instead of driving whole roads, the route tests call DriveToEnd,
 * which puts the car at the end and runs the road change check at once. Results are read from the
 * car's slots, roads, logs and currentDirectionIndex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "game/road/CarSlot.h"
#include "game/road/RoadBuilder.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Time.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

namespace {

using testing_support::RoadFixture;

/// Records the calls into the steps that land with driving control and exit.
struct ProbeCar : CarWithAI {
    // The base Exit is not called, so a car that leaves stays in the scene and its slots and route
    // can still be checked.
    int exits = 0;
    std::vector<float> moves;
    void Exit() override { ++exits; }
    void Move(float baseSpeed) override {
        moves.push_back(baseSpeed);
        CarWithAI::Move(baseSpeed);
    }
};

bool Has(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Compares addresses, since several tests add more than one car under the same name.
bool Lists(const CarSlot& slot, const CarWithAI& car) {
    return std::any_of(slot.Vehicles.begin(), slot.Vehicles.end(), [&](const auto& v) { return v.get() == &car; });
}

class CarWithAITest : public testing_support::SceneFixture {
protected:
    CarWithAITest() { net.Attach(*scene); }

    /// Puts the car at the end of its road moving at `speed` and runs the road change check.
    void DriveToEnd(CarWithAI& car, float speed = 20) {
        // The speed is set as well as the place, because the check ignores a car that stands still
        // at the end of its road.
        car.splineFollower->SetPercent(1);
        car.splineFollower->followSpeed = speed;
        car.ChangeRoadIfExist();
    }
    /// Index of the one arrow shown, -1 for none or several.
    static int ShownArrow(const CarWithAI& car) {
        int shown = -1, count = 0;
        auto arrows = RoadFixture::Arrows(car);
        for (std::size_t i = 0; i < arrows.size(); ++i)
            if (arrows[i]->activeSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -1;
    }

    RoadFixture net;
};

// Slot, road and projected percent are there as soon as the car is added; the follower's spline
// and percent are checked only after the first frame. A car without a road has an empty slot list,
// and CurrentSlot and NextSlot then return null.
TEST_F(CarWithAITest, CreationSeatsTheCarOnItsStartRoadAtItsProjectedPercent) {
    platform::SplinePath* road = net.S0->Roads[2].get();
    CarWithAI& car = net.AddCar("Car", road, 0.3);
    EXPECT_EQ(car.splineFollower->followSpeed, 0);
    EXPECT_EQ(car.CurrentSlot(), net.S0);
    EXPECT_EQ(car.CurrentRoad(), road);
    EXPECT_EQ(car.DefaultSlot(), net.S0);
    EXPECT_TRUE(Lists(*net.S0, car));
    EXPECT_NEAR(car.nearestPercent, 0.3, 1e-3);
    EXPECT_TRUE(car._collider);
    EXPECT_TRUE(car.rb);
    Step();
    EXPECT_EQ(car.splineFollower->spline.get(), road);
    EXPECT_NEAR(car.splineFollower->percent(), 0.3, 1e-3);

    CarWithAI& roadless = net.AddCar("Roadless", nullptr, 0);
    EXPECT_TRUE(roadless.slots.empty());
    EXPECT_EQ(roadless.nearestPercent, 0);
    Step();
    EXPECT_EQ(roadless.CurrentSlot(), nullptr);
    EXPECT_EQ(roadless.NextSlot(), nullptr);
}

// Reseating empties SS without firing OnSlotEmpty, unlike a road change, which fires it once when
// the slot's last car leaves. The slot and road histories start afresh with one entry each, while
// currentDirectionIndex stays at 1.
TEST_F(CarWithAITest, SetupDefultRoadReseatsTheCarWithoutAnnouncingTheEmptySlot) {
    CarWithAI& car = net.AddCar("Car", net.SS->Roads[0].get(), 0.5, {Direction::LEFT, Direction::RIGHT});
    int fired = 0;
    net.SS->OnSlotEmpty.Add([&] { ++fired; });
    car.currentDirectionIndex = 1;
    car.SetupDefultRoad(net.W0->Roads[1].get());
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(net.SS->Vehicles.empty());
    EXPECT_TRUE(Lists(*net.W0, car));
    EXPECT_EQ(car.slots.size(), 1u);
    EXPECT_EQ(car.roads.size(), 1u);
    EXPECT_EQ(car.defaultRoad.get(), net.W0->Roads[1].get());
    EXPECT_EQ(car.currentDirectionIndex, 1) << "the route position is kept";
}

TEST_F(CarWithAITest, StartOnANonSourceApproachHoldsTheCar) {
    struct Case {
        const char* name;
        CarSlot* slot;
        bool held;
    };
    // The plain slot SS and the source approach W0 let the car go; S0 and S1, approaches that are
    // no source, hold it. Each name is also the car's name, and so the first word of its log
    // lines, as in "South mustStop".
    const Case cases[] = {{"Plain", net.SS, false}, {"Source", net.W0, false}, {"South", net.S0, true},
                          {"NoSources", net.S1, true}};
    for (const Case& c : cases) {
        CarWithAI& car = net.AddCar(c.name, c.slot->Roads[0].get(), 0.02);
        car.logOperations = true;
        car.splineFollower->followSpeed = 5;  // so that a hold visibly zeroes it
    }
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarWithAI& car = *c.slot->Vehicles.back();
        EXPECT_EQ(car.IsStoppedByIntersection, c.held);
        EXPECT_EQ(Has(car.logs, "Stop"), c.held);
        EXPECT_EQ(log.Contains(std::string(c.name) + " mustStop"), c.held);
        EXPECT_EQ(log.Contains(std::string(c.name) + " IsIntersection"), c.slot->IsIntersection());
        if (c.held) {
            EXPECT_EQ(car.splineFollower->followSpeed, 0);
        }
    }
    for (const auto& entry : log.Entries()) {
        if (entry.message == "South Stop") {
            EXPECT_EQ(entry.context, net.S0->Vehicles.back().get());
        }
    }
}

TEST_F(CarWithAITest, StartReplacesThePlaceholderByACatalogueBody) {
    CarWithAI& car = net.AddCar("Car", net.SS->Roads[0].get(), 0);
    // Kept for comparing addresses only: by the end of the step the placeholder is destroyed, so
    // the pointer must not be followed.
    CarSkin* placeholder = car.currentCarSkin.get();
    Step();
    ASSERT_TRUE(car.currentCarSkin);
    EXPECT_NE(car.currentCarSkin.get(), placeholder);
    EXPECT_EQ(car.currentCarSkin->node().name, "Car Body");
    EXPECT_EQ(car.currentCarSkin->node().parent(), car.rotateParent.get());
    EXPECT_EQ(car.rotateParent->childCount(), 1u) << "the placeholder is gone at the end of the frame";
}

TEST_F(CarWithAITest, AnEmptyBodyTemplateFallsBackToAnotherBodyOrKeepsThePlaceholder) {
    // An empty entry first: every car drawing it takes the good body instead.
    net.catalogue->carSkins.insert(net.catalogue->carSkins.begin(), platform::TemplateRef<CarSkin>());
    std::vector<CarWithAI*> cars;
    // Several draws make it likely that at least one car picks the empty entry, which the error
    // line below depends on.
    for (int i = 0; i < 8; ++i) cars.push_back(&net.AddCar("Car", net.SS->Roads[0].get(), 0));
    Step();
    for (CarWithAI* car : cars) {
        ASSERT_TRUE(car->currentCarSkin);
        EXPECT_EQ(car->currentCarSkin->node().name, "Car Body");
        EXPECT_EQ(RoadFixture::Arrows(*car).size(), 3u);
    }
    EXPECT_TRUE(Has(log.Errors(), "Car: its car body template is empty; taking another body"));

    // Nothing to take: the placeholder stays, with its rays and arrows.
    net.catalogue->carSkins = {platform::TemplateRef<CarSkin>()};
    CarWithAI& bare = net.AddCar("Bare", net.SS->Roads[0].get(), 0);
    CarSkin* placeholder = bare.currentCarSkin.get();
    ASSERT_TRUE(placeholder);
    Step();
    EXPECT_EQ(bare.currentCarSkin.get(), placeholder);
    EXPECT_TRUE(Has(log.Errors(), "Bare: no body of the catalogue can be made; keeping the placeholder"));
}

TEST_F(CarWithAITest, OnlyGeneratedCarsThatDriveStraightOnBecomeTrucks) {
    struct Case {
        const char* name;
        bool generated;
        std::vector<Direction> route;
        bool mayBeTruck;
    };
    // A truck needs a generated car and a route without turns. An empty route counts as straight
    // on, while one RIGHT after a FORWARD rules it out.
    const Case cases[] = {{"straight", true, {Direction::FORWARD, Direction::FORWARD}, true},
                          {"no route", true, {}, true},
                          {"turning", true, {Direction::FORWARD, Direction::RIGHT}, false},
                          {"placed", false, {Direction::FORWARD}, false}};
    for (const Case& c : cases) {
        std::vector<CarWithAI*> cars;
        for (int i = 0; i < 60; ++i) {
            CarWithAI& car = net.AddCar(c.name, net.SS->Roads[0].get(), 0, c.route);
            // Set before the step, because the body is chosen when the car starts.
            car.IsGenerated = c.generated;
            cars.push_back(&car);
        }
        Step();
        int trucks = 0;
        for (CarWithAI* car : cars) {
            const bool truck = car->currentCarSkin->node().name == "Truck Body";
            trucks += truck;
            if (truck) {
                // A truck gets a longer box set back from the car's origin: along z it runs from
                // -1.35 - 5.12 = -6.47 to -1.35 + 5.12 = 3.77, where an ordinary body has a length
                // of 4.
                testing_support::ExpectVecNear(car->_collider->center, {0, 1.6f, -1.35f}, 1e-6f);
                testing_support::ExpectVecNear(car->_collider->size, {2.53f, 3.23f, 10.24f}, 1e-6f);
            } else {
                testing_support::ExpectVecNear(car->_collider->size, {2, 1.5f, 4}, 1e-6f);
            }
        }
        SCOPED_TRACE(c.name);
        if (c.mayBeTruck) {
            EXPECT_GT(trucks, 0);  // one in ten, with a fixed seed
            EXPECT_LT(trucks, 20);
        } else {
            EXPECT_EQ(trucks, 0);
        }
    }
}

TEST_F(CarWithAITest, DebugLinesOnlyWithLogOperations) {
    net.AddCar("Quiet", net.S0->Roads[0].get(), 0.02);
    Step();
    EXPECT_FALSE(log.Contains("Quiet"));
}

TEST_F(CarWithAITest, GetCurrentDirectionIsForwardPastTheRoute) {
    CarWithAI& car = net.AddCar("Car", net.SS->Roads[0].get(), 0, {Direction::RIGHT, Direction::LEFT});
    struct Case {
        int index, offset;
        Direction expected;
    };
    // The route has two entries and is read at index + offset: 0 + 1 = 1 gives LEFT, 1 + 1 = 2 is
    // past the end and 1 - 2 = -1 before the start, and both of those give FORWARD.
    const Case cases[] = {{0, 0, Direction::RIGHT}, {0, 1, Direction::LEFT}, {1, 0, Direction::LEFT},
                          {1, 1, Direction::FORWARD}, {2, 0, Direction::FORWARD}, {1, -2, Direction::FORWARD}};
    for (const Case& c : cases) {
        car.currentDirectionIndex = c.index;
        EXPECT_EQ(car.GetCurrentDirection(c.offset), c.expected) << c.index << " + " << c.offset;
    }
}

TEST_F(CarWithAITest, SetSelectorShowsTheNextTurnOrStraightOnOnceTheRouteIsUsedUp) {
    CarWithAI& car = net.AddCar("Car", net.SS->Roads[0].get(), 0, {Direction::LEFT, Direction::RIGHT});
    Step();
    EXPECT_EQ(ShownArrow(car), 2) << "Start shows the first turn";
    // SetSelector brings the arrow into line with the index, which is written here directly. Arrow
    // 0 is straight on, 1 right and 2 left.
    car.currentDirectionIndex = 1;
    car.SetSelector();
    EXPECT_EQ(ShownArrow(car), 1);
    car.currentDirectionIndex = 2;
    car.SetSelector();
    EXPECT_EQ(ShownArrow(car), 0);
}

TEST_F(CarWithAITest, RoadChangeCheckWaitsForTheEndOfTheRoadAndForSpeed) {
    auto& car = net.AddCar<ProbeCar>("Car", net.SS->Roads[0].get(), 0.4, {Direction::FORWARD});
    Step();
    car.splineFollower->followSpeed = 10;
    car.ChangeRoadIfExist();
    // Short of the end the check only notes the car's percent. A later road change uses
    // lastPercent to work out how much of the old road was left a frame ago.
    EXPECT_NEAR(car.lastPercent, 0.4, 1e-3);
    EXPECT_EQ(car.slots.size(), 1u);
    DriveToEnd(car, 0);
    EXPECT_EQ(car.slots.size(), 1u) << "a standing car at the end changes nothing";
    EXPECT_EQ(car.lastPercent, 1);
    DriveToEnd(car, 10);
    EXPECT_EQ(car.CurrentSlot(), net.S0);
    EXPECT_EQ(car.lastPercent, 1) << "left as it was by the change";
}

TEST_F(CarWithAITest, TheCarLeavesTheMapAtDeadEndsOffScreenAndWhenItsRouteRunsOut) {
    struct Case {
        const char* name;
        platform::SplinePath* road;
        std::vector<Direction> route;
        CarSlot* offScreen;
        bool exits;
    };
    // SS leads onto the approach S0, where a turn must be known, so an empty route ends the drive
    // there; S0 leads to the plain slot N0, which needs none. Leaving N0 for S1 fails only while
    // S1 is off screen.
    const Case cases[] = {
        {"route used up before a junction", net.SS->Roads[0].get(), {}, nullptr, true},
        {"route used up on plain road", net.S0->Roads[0].get(), {}, nullptr, false},
        {"dead end", net.S0->Roads[1].get(), {Direction::RIGHT, Direction::LEFT}, nullptr, true},
        {"next slot off screen", net.N0->Roads[0].get(), {Direction::LEFT}, net.S1, true},
        {"next slot on screen", net.N0->Roads[0].get(), {Direction::LEFT}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every slot is written in each case, which puts the one switched off by an earlier case
        // back on screen.
        for (CarSlot* slot : net.all) slot->IsInScreen = slot != c.offScreen;
        auto& car = net.AddCar<ProbeCar>(c.name, c.road, 0.5, c.route);
        // A triggered car is not held at an approach, so the cases starting on S0 are not mixed up
        // with the hold.
        car.isTriggered = true;
        Step();
        DriveToEnd(car);
        EXPECT_EQ(car.exits, c.exits ? 1 : 0);
        // slots gains one entry per road change: 1 means the car never left its first slot, 2 that
        // it moved on.
        EXPECT_EQ(car.slots.size(), c.exits ? 1u : 2u);
        if (c.exits) {
            EXPECT_EQ(car.currentDirectionIndex, 0) << "an exit consumes no turn";
        }
    }
}

// Drives SS, S0, N0, S1, which makes the four slots counted at the end. currentDirectionIndex is 0
// until the car leaves S0, then 1; the second turn, LEFT, picks the road on S1 but is still
// unconsumed when the car gets there.
TEST_F(CarWithAITest, ARouteTakesOneTurnPerJunctionAndHoldsAtNonSourceApproaches) {
    auto& car = net.AddCar<ProbeCar>("Car", net.SS->Roads[0].get(), 0, {Direction::FORWARD, Direction::LEFT});
    int ssEmptied = 0;
    net.SS->OnSlotEmpty.Add([&] { ++ssEmptied; });
    Step();

    DriveToEnd(car);  // SS (plain) -> S0, a non-source approach
    EXPECT_EQ(car.CurrentSlot(), net.S0);
    EXPECT_EQ(car.BeforeSlot(), net.SS);
    EXPECT_EQ(car.CurrentRoad(), net.S0->Roads[0].get());
    EXPECT_EQ(car.BeforeRoad(), net.SS->Roads[0].get());
    EXPECT_EQ(car.NextSlot(), net.N0);
    EXPECT_EQ(car.currentDirectionIndex, 0) << "plain slots consume no turn";
    EXPECT_EQ(ssEmptied, 1);
    EXPECT_TRUE(Lists(*net.S0, car));
    EXPECT_TRUE(car.IsStoppedByIntersection);
    EXPECT_EQ(car.splineFollower->followSpeed, 0);
    // It set off by itself in its first frame, then halted on entering S0.
    EXPECT_EQ(car.logs,
              (std::vector<std::string>{"Move", "SetBreaking False", "AddToQueue", "Stop", "SetBreaking False"}));
    EXPECT_TRUE(car.IsAtHaltingPoint());

    // The hold has set the speed to 0; DriveToEnd gives the car 20 again, without which the check
    // would leave it on S0.
    DriveToEnd(car);  // S0 -> N0: the turn at S0 is consumed
    EXPECT_EQ(car.CurrentSlot(), net.N0);
    EXPECT_EQ(car.currentDirectionIndex, 1);
    EXPECT_EQ(ShownArrow(car), 2);
    EXPECT_EQ(car.CurrentRoad(), net.N0->Roads[0].get()) << "a plain slot's only road";
    EXPECT_EQ(car.NextRoad(), net.S1->Roads[2].get());

    DriveToEnd(car);  // N0 -> S1, left road
    EXPECT_EQ(car.CurrentRoad(), net.S1->Roads[2].get());
    EXPECT_EQ(car.currentDirectionIndex, 1);
    DriveToEnd(car);  // the left road ends at W1, a dead end
    EXPECT_EQ(car.exits, 1);
    EXPECT_EQ(car.slots.size(), 4u);
}

TEST_F(CarWithAITest, LeavingByAFallbackRoadKeepsTheTurnForTheNextJunction) {
    // With its right road and right neighbour gone, S0 cannot serve the RIGHT turn. The car
    // crosses on road 0, and since that was not the turn asked for, the index stays 0 and RIGHT is
    // still pending at S1.
    net.S0->Roads[1].Reset();
    net.S0->NextSlots[1].Reset();
    auto& car = net.AddCar<ProbeCar>("Car", net.SS->Roads[0].get(), 0, {Direction::RIGHT});
    car.isTriggered = true;
    Step();
    DriveToEnd(car);
    EXPECT_EQ(car.CurrentRoad(), net.S0->Roads[0].get()) << "no right road: the first present one";
    EXPECT_FALSE(car.IsStoppedByIntersection) << "a triggered car drives on";
    EXPECT_EQ(car.logs, (std::vector<std::string>{"AddToQueue"}));
    DriveToEnd(car);
    EXPECT_EQ(car.CurrentSlot(), net.N0);
    EXPECT_EQ(car.currentDirectionIndex, 0);
    DriveToEnd(car);
    EXPECT_EQ(car.CurrentRoad(), net.S1->Roads[1].get()) << "the right turn is taken at the next junction";
}

TEST_F(CarWithAITest, ARoadChangeCarriesTheOvershootOntoTheNewRoad) {
    auto& car = net.AddCar<ProbeCar>("Car", net.SS->Roads[0].get(), 0, {Direction::FORWARD});
    car.isTriggered = true;
    // Fixes the frame time at 1/60 s, the figure the expected overshoot below is built on.
    Step(1, 1.0f / 60.0f);
    const double oldLength = net.SS->Roads[0]->length();
    const double newLength = net.S0->Roads[0]->length();
    car.lastPercent = 1 - 0.1 / oldLength;  // 0.1 units were left last frame
    DriveToEnd(car, 20);
    // In one frame the car covers 20 / 60 = 0.333 units. The first 0.1 uses up the old road and
    // the other 0.233 lie on the new one; dividing by its length turns them into a percent.
    const double expected = (20.0 / 60.0 - 0.1) / newLength;
    EXPECT_NEAR(car.splineFollower->percent(), expected, 1e-5);
    EXPECT_EQ(car.splineFollower->spline.get(), net.S0->Roads[0].get());
}

TEST_F(CarWithAITest, DistanceToARoadCountsOnlySamplesRunningTheCarsWay) {
    CarWithAI& car = net.AddCar("Car", nullptr, 0);
    platform::Node& probe = CreateNode("Probe");
    const platform::SplinePath& road = *net.SS->Roads[0];  // x = 2, z from -40 to -10, heading +z
    probe.setPosition({5, 0, -25});
    struct Case {
        float yaw;
        float expected;
    };
    // Heading decides whether the road counts: 29 degrees off to either side still gives the
    // sideways distance 5 - 2 = 3, while 31 degrees gives the largest float, meaning that no
    // sample counted.
    const Case cases[] = {{0, 3}, {29, 3}, {-29, 3}, {31, std::numeric_limits<float>::max()},
                          {180, std::numeric_limits<float>::max()}};
    for (const Case& c : cases) {
        probe.setEulerAngles({0, c.yaw, 0});
        EXPECT_NEAR(car.DistanceBetweenSplineAndPoint(road, probe), c.expected, 1e-3) << c.yaw;
    }
}

TEST_F(CarWithAITest, PlaceSnapsToANearbySlotOrOntoTheNearestRoadThatRunsTheCarsWay) {
    Step();
    CarWithAI& snapped = net.AddCar("Snapped", nullptr, 0, {Direction::LEFT});
    snapped.node().setPosition({2.2f, 0, -10.1f});
    snapped.Place();
    testing_support::ExpectVecNear(snapped.node().position(), {2, 0, -10}, 1e-4f);
    EXPECT_EQ(snapped.defaultRoad.get(), net.S0->Roads[2].get());
    EXPECT_FALSE(snapped.splineFollower->spline) << "the follower is detached again";

    CarWithAI& eastbound = net.AddCar("Eastbound", nullptr, 0);
    // The car keeps x = -5 and moves 0.6 sideways onto the road at z = -2. It has to face +x, the
    // way that road runs, or the road would not count.
    eastbound.node().setPosition({-5, 0, -2.6f});
    eastbound.node().setEulerAngles({0, 90, 0});
    eastbound.Place();
    EXPECT_EQ(eastbound.defaultRoad.get(), net.W0->Roads[0].get());
    testing_support::ExpectVecNear(eastbound.node().position(), {-5, 0, -2}, 1e-2f);
    EXPECT_FALSE(eastbound.splineFollower->spline);

    CarWithAI& lost = net.AddCar("Lost", nullptr, 0);
    lost.node().setPosition({500, 0, 500});
    lost.Place();
    EXPECT_FALSE(lost.defaultRoad);
    EXPECT_TRUE(log.Contains("Lost: no road within reach"));
}

TEST_F(CarWithAITest, RandomColoursAvoidGreenHues) {
    for (int i = 0; i < 500; ++i) {
        const platform::Color c = CarWithAI::RandomColorHSVRange(0.4f, 0.8f, 0.5f, 1.2f);
        float h, s, v;
        platform::Color::RGBToHSV(c, h, s, v);
        // Hue runs from 0 to 1, so the gap of 70 to 170 degrees is 0.194 to 0.472. The 1e-4 allows
        // for rounding in the conversion to RGB and back.
        EXPECT_FALSE(h > 70.0f / 360.0f + 1e-4f && h < 170.0f / 360.0f - 1e-4f) << h;
        EXPECT_GE(s, 0.4f - 1e-4f);
        EXPECT_LE(s, 0.8f + 1e-4f);
        EXPECT_GE(v, 0.5f - 1e-4f);
        EXPECT_LE(v, 1.2f + 1e-4f) << "the value is not clamped";
        EXPECT_EQ(c.a, 1);
    }
}

}  // namespace

namespace {

// A car that stands in a queue steps every frame; its trail keeps only the newest entries.
TEST_F(CarWithAITest, TheOperationTrailKeepsTheNewestEntriesUpToItsLimit) {
    auto& car = net.AddCar<ProbeCar>("Car", net.SS->Roads[0].get(), 0.4, {Direction::FORWARD});
    Step();
    // Each Stop writes two entries, so 40 of them write 80 and Move adds two more, enough to push
    // the oldest out. As these entries come in pairs, the trail left over still begins with a
    // Stop.
    for (int i = 0; i < 40; ++i) car.Stop();
    car.Move(0.1f);
    const auto& logs = car.logs;
    ASSERT_EQ(logs.size(), CarWithAI::logLimit);
    const std::size_t n = logs.size();
    EXPECT_EQ(logs[n - 1], "SetBreaking False");
    EXPECT_EQ(logs[n - 2], "Move");
    EXPECT_EQ(logs[n - 3], "SetBreaking False");
    EXPECT_EQ(logs[n - 4], "Stop");
    EXPECT_EQ(logs.front(), "Stop") << "oldest first, in the order written";
}

}  // namespace
