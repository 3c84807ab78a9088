/*
 * Covers how a CarSlot picks and looks up its roads, decides whether a car may spawn, keeps its
 * list of vehicles and records the slots that lead to it. Simple cases use a lone slot with a
 * hand-made straight road; those that need neighbours attach a RoadFixture network to the scene,
 * which activates its slots. The sign and the traffic light are checked through the slot they
 * serve.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/hazards/TrafficLight.h"
#include "game/road/CarSlot.h"
#include "game/road/RoadSign.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/spline/SplinePath.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

class CarSlotTest : public testing_support::SceneFixture {
protected:
    /// A plain slot in the scene with a straight road of `length` units ahead.
    CarSlot& StraightSlot(const char* name, float length) {
        // The road is set on the slot directly, with no next slot behind it. It is linear from the
        // origin along +z, so a percentage converts straight to distance: 0.1 of a 120-unit road
        // is 12 units.
        platform::Node& node = CreateNode(name);
        auto& slot = node.AddComponent<CarSlot>();
        platform::Node& roads = CreateNode("Roads", &node);
        slot.splineParent.Reset(&roads);
        auto& road = CreateNode("Road", &roads).AddComponent<platform::SplinePath>();
        road.type = platform::SplineType::Linear;
        road.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, length}});
        slot.Roads[0].Reset(&road);
        return slot;
    }
};

TEST_F(CarSlotTest, GetRoadFallsBackToTheFirstPresentRoadAndIsEndOnlyWithoutRoads) {
    platform::Node& node = CreateNode("Slot");
    auto& slot = node.AddComponent<CarSlot>();
    // All three paths exist throughout. Each pass only points the slot's references at them or
    // clears those, so the same paths serve every mask.
    std::array<platform::SplinePath*, 3> paths{};
    for (auto& p : paths) p = &CreateNode("Road", &node).AddComponent<platform::SplinePath>();

    // Every combination of present roads: GetRoad(d) is Roads[d] when present,
    // else the first present one in FORWARD, RIGHT, LEFT order.
    for (int mask = 0; mask < 8; ++mask) {
        platform::SplinePath* first = nullptr;
        for (int i = 0; i < 3; ++i) {
            slot.Roads[i].Reset((mask >> i) & 1 ? paths[i] : nullptr);
            if (!first && ((mask >> i) & 1)) first = paths[i];
        }
        SCOPED_TRACE(mask);
        EXPECT_EQ(slot.IsEnd(), mask == 0);
        for (int d = 0; d < 3; ++d) {
            platform::SplinePath* expected = (mask >> d) & 1 ? paths[d] : first;
            EXPECT_EQ(slot.GetRoad(static_cast<Direction>(d)), expected) << "direction " << d;
        }
    }
}

TEST_F(CarSlotTest, RoadAndNextSlotLookupsCompareByIdentity) {
    RoadFixture net;
    net.Attach(*scene);
    CarSlot& s0 = *net.S0;
    // Roads and slots are matched by address, so a road of another slot is not found even when it
    // ends at the same place.
    EXPECT_EQ(s0.GetSlotOfRoad(s0.Roads[1].get()), net.E0);
    EXPECT_EQ(s0.GetSlotOfRoad(net.W0->Roads[0].get()), nullptr);  // W0's road also ends at E0
    EXPECT_EQ(s0.GetSlotOfRoad(nullptr), nullptr);
    EXPECT_EQ(s0.GetSplineOfNextSlot(net.WOut0), s0.Roads[2].get());
    EXPECT_EQ(s0.GetSplineOfNextSlot(net.S1), nullptr);
    EXPECT_EQ(s0.GetDirectionOfSpline(s0.Roads[2].get()), Direction::LEFT);
    // A spline that is not the slot's own also yields FORWARD. That result therefore does not
    // prove ownership; OwnerOf answers that question.
    EXPECT_EQ(s0.GetDirectionOfSpline(net.W0->Roads[2].get()), Direction::FORWARD);
    EXPECT_EQ(CarSlot::OwnerOf(s0.Roads[1].get()), &s0);
    EXPECT_EQ(CarSlot::OwnerOf(nullptr), nullptr);
}

TEST_F(CarSlotTest, CanSpawnCarNeedsTenUnitsBetweenTheSlotAndEveryCarOnIt) {
    CarSlot& slot = StraightSlot("Spawner", 120);
    // The numbers are indices into Roads, and only the roads listed here are offered for spawning.
    slot.spawnebleRoadIndicies = {0};
    EXPECT_EQ(slot.CanSpawnCar(), slot.Roads[0].get()) << "an empty slot offers its road";

    // Builds the car detached and gives it its follower, road and position before Attach, so all
    // of these are in place when it joins the scene. Ownership passes to the scene, and the
    // returned reference stays valid because moving the pointer does not move the node.
    auto placeCar = [&](double percent) -> CarWithAI& {
        auto node = std::make_unique<platform::Node>("Car");
        auto& car = node->AddComponent<CarWithAI>();
        auto& follower = node->AddComponent<platform::SplineFollower>();
        car.splineFollower.Reset(&follower);
        car.defaultRoad = slot.Roads[0];
        node->setPosition(slot.Roads[0]->EvaluatePosition(percent));
        scene->Attach(std::move(node));
        return car;
    };
    // At 60 units this car is far beyond the limit, so `near` alone decides the results below.
    CarWithAI& far = placeCar(0.5);
    CarWithAI& near = placeCar(0.1);
    Step();
    // An untouched car on a free lane sets off in its first frame, so it has crept on a little.
    EXPECT_NEAR(near.splineFollower->percent(), 0.1, 1e-3);
    EXPECT_EQ(slot.CanSpawnCar(), slot.Roads[0].get()) << "12 units driven is clear";
    // Moves the car back to 6 of the 120 units. The next call already sees it, with no step in
    // between.
    near.splineFollower->SetPercent(0.05);
    EXPECT_EQ(slot.CanSpawnCar(), nullptr) << "6 units driven blocks";
    // Once `near` is off the list it no longer blocks, although it still stands 6 units from the
    // slot.
    slot.RemoveCar(near);
    (void)far;
    EXPECT_EQ(slot.CanSpawnCar(), slot.Roads[0].get());

    slot.spawnebleRoadIndicies.clear();
    EXPECT_EQ(slot.CanSpawnCar(), nullptr) << "no spawn index, no road";
    // Index 2 is a valid direction, but this slot has a road only at 0.
    slot.spawnebleRoadIndicies = {2};
    EXPECT_EQ(slot.CanSpawnCar(), nullptr) << "an index without a road offers none";
}

TEST_F(CarSlotTest, CanSpawnCarDrawsAmongTheSpawnIndices) {
    RoadFixture net;
    net.Attach(*scene);
    CarSlot& s0 = *net.S0;
    s0.spawnebleRoadIndicies = {1, 2};
    int right = 0, left = 0;
    // The draw is random, so counts are compared and not a sequence. An even draw gives about 100
    // each; the bound of 60 leaves room for chance yet fails if one road is strongly favoured.
    for (int i = 0; i < 200; ++i) {
        platform::SplinePath* road = s0.CanSpawnCar();
        right += road == s0.Roads[1].get();
        left += road == s0.Roads[2].get();
    }
    // The sum shows that no draw came back null or gave the FORWARD road, which is not among the
    // spawn indices.
    EXPECT_EQ(right + left, 200);
    EXPECT_GT(right, 60);
    EXPECT_GT(left, 60);
}

TEST_F(CarSlotTest, OnSlotEmptyFiresWheneverTheListEndsEmpty) {
    RoadFixture net;
    net.Attach(*scene);
    CarWithAI& a = net.AddCar("A", net.SS->Roads[0].get(), 0.5);
    CarWithAI& b = net.AddCar("B", net.SS->Roads[0].get(), 0.2);
    int fired = 0;
    net.SS->OnSlotEmpty.Add([&] { ++fired; });
    // Both cars must be listed before the removals start, or the first one would already empty the
    // slot.
    ASSERT_EQ(net.SS->Vehicles.size(), 2u);

    net.SS->RemoveCar(a);
    EXPECT_EQ(fired, 0);
    net.SS->RemoveCar(b);
    EXPECT_EQ(fired, 1);
    net.SS->RemoveCar(a);  // not listed, list already empty: fires again
    EXPECT_EQ(fired, 2);
    // AddCar does not filter duplicates: after two calls the list holds `a` twice, and one removal
    // leaves an entry, so the event stays quiet.
    net.SS->AddCar(a);
    net.SS->AddCar(a);
    net.SS->RemoveCar(a);  // only the first of the two entries goes
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(net.SS->Vehicles.size(), 1u);
}

TEST_F(CarSlotTest, BeforeSlotsGrowAtEveryActivation) {
    RoadFixture net;
    net.Attach(*scene);
    // Counts entries and does not merely look for one, because the same slot may be recorded more
    // than once.
    auto count = [](const CarSlot& slot, const CarSlot* entry) {
        int n = 0;
        for (const auto& s : slot.BeforeSlots) n += s.get() == entry;
        return n;
    };
    EXPECT_EQ(count(*net.N0, net.S0), 1);
    EXPECT_EQ(count(*net.N0, net.W0), 1);
    EXPECT_EQ(count(*net.E0, net.S0), 1);
    // No slot of the network leads to SS, so nothing has registered with it.
    EXPECT_TRUE(net.SS->BeforeSlots.empty());

    // Switching off does not withdraw the earlier entries and switching on registers again, so
    // each slot that S0 leads to goes from one entry to two. W0 was not toggled and keeps its
    // single entry.
    net.S0->node().SetActive(false);
    net.S0->node().SetActive(true);
    EXPECT_EQ(count(*net.N0, net.S0), 2);
    EXPECT_EQ(count(*net.E0, net.S0), 2);
    EXPECT_EQ(count(*net.WOut0, net.S0), 2);
    EXPECT_EQ(count(*net.N0, net.W0), 1);
}

TEST_F(CarSlotTest, StartHidesTheSignAndInitShowsTheWaysOut) {
    RoadFixture net;
    net.Attach(*scene);
    RoadSign& sign = *net.S0->roadSign;
    // The sign is hidden when the first frame runs Start.
    Step();
    EXPECT_FALSE(sign.node().activeSelf());

    struct Case {
        bool forward, right, left;
        bool showForward, showRight, showLeft;
    };
    const Case cases[] = {
        {false, false, false, true, false, false}, {true, false, false, true, false, false},
        {false, true, false, false, true, false},  {false, false, true, false, false, true},
        {true, true, true, true, true, true},      {false, true, true, false, true, true},
    };
    platform::Node& node = CreateNode("Probe");
    // The probe has neither roads nor a place in the network; only its Forward, Right and Left
    // references change between the cases, and the arrows follow them.
    auto& probe = node.AddComponent<CarSlot>();
    for (const Case& c : cases) {
        probe.Forward.Reset(c.forward ? net.N0 : nullptr);
        probe.Right.Reset(c.right ? net.E0 : nullptr);
        probe.Left.Reset(c.left ? net.WOut0 : nullptr);
        // Switched on before each Init, so finding it off afterwards is Init's doing and not left
        // over from the previous case.
        sign.two_way->SetActive(true);
        sign.Init(probe);
        EXPECT_EQ(sign.forward->activeSelf(), c.showForward);
        EXPECT_EQ(sign.right->activeSelf(), c.showRight);
        EXPECT_EQ(sign.left->activeSelf(), c.showLeft);
        EXPECT_FALSE(sign.two_way->activeSelf());
    }
}

TEST_F(CarSlotTest, TrafficRulesFollowTheLight) {
    CarSlot& slot = StraightSlot("Slot", 10);
    EXPECT_TRUE(slot.IsMoveAllowedByTrafficRules());
    auto& light = CreateNode("Light").AddComponent<TrafficLight>();
    slot.SetTrafficLight(&light);
    EXPECT_EQ(slot.TrafficLight(), &light);
    // A light that has just been created is not green, so assigning one blocks the slot at once.
    // Without a light the slot is free to go.
    EXPECT_FALSE(slot.IsMoveAllowedByTrafficRules());
    light.IsGreen = true;
    EXPECT_TRUE(slot.IsMoveAllowedByTrafficRules());
}

}  // namespace
