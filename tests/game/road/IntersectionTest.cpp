/*
 * Checks the junction table that SlotMapGenerator builds from the slots' IntersectionNo and the
 * questions an Intersection answers about its cars. The fixture attaches a road network whose
 * table has two entries: number 0 with two approaches and number 1 with one. Tests put cars on the
 * approaches and ask who must stop, whether the centre is clear and whether other cars are
 * present.
 */
#include <gtest/gtest.h>

#include "game/road/CarSlot.h"
#include "game/road/Intersection.h"
#include "game/road/SlotMapGenerator.h"
#include "game/vehicles/CarWithAI.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

class IntersectionTest : public testing_support::SceneFixture {
protected:
    IntersectionTest() { net.Attach(*scene); }
    // Looked up afresh on each call, because ConnectIntersections may resize the table and a kept
    // reference would then dangle.
    Intersection& junction0() { return net.map->Intersections[0]; }
    RoadFixture net;
};

TEST_F(IntersectionTest, TheTableListsEachJunctionsApproachesInReverseChildOrder) {
    ASSERT_EQ(SlotMapGenerator::Instance(), net.map);
    ASSERT_EQ(net.map->Intersections.size(), 2u);
    ASSERT_EQ(junction0().RoadDatas.size(), 2u);
    EXPECT_EQ(junction0().RoadDatas[0].get(), net.W0);
    EXPECT_EQ(junction0().RoadDatas[1].get(), net.S0);
    ASSERT_EQ(net.map->Intersections[1].RoadDatas.size(), 1u);
    EXPECT_EQ(net.map->Intersections[1].RoadDatas[0].get(), net.S1);
    EXPECT_TRUE(net.map->Intersections[1].Sources.empty());
}

TEST_F(IntersectionTest, ConnectIntersectionsLeavesUnusedNumbersEmpty) {
    // Moves S1 from number 1 to 2. The table must grow to three entries and keep number 1 as an
    // empty one, so that a number still works as an index.
    net.S1->IntersectionNo = 2;
    // Cleared by hand so that the last check can cover entry 0 too: rebuilding fills in no Sources
    // of its own.
    net.map->Intersections[0].Sources.clear();
    net.map->ConnectIntersections();
    ASSERT_EQ(net.map->Intersections.size(), 3u);
    EXPECT_EQ(net.map->Intersections[0].RoadDatas.size(), 2u);
    EXPECT_TRUE(net.map->Intersections[1].RoadDatas.empty());
    ASSERT_EQ(net.map->Intersections[2].RoadDatas.size(), 1u);
    EXPECT_EQ(net.map->Intersections[2].RoadDatas[0].get(), net.S1);
    for (const auto& entry : net.map->Intersections) EXPECT_TRUE(entry.Sources.empty());
}

TEST_F(IntersectionTest, EnterIntersectionStopsCarsOffTheSources) {
    CarWithAI& fromWest = net.AddCar("West", net.W0->Roads[0].get(), 0.05);
    CarWithAI& fromSouth = net.AddCar("South", net.S0->Roads[0].get(), 0.05);
    // Starts opposite to the expected answer, and the next call reuses it as false, so each check
    // proves that EnterIntersection wrote the flag.
    bool mustStop = true;
    junction0().EnterIntersection(fromWest, mustStop);
    EXPECT_FALSE(mustStop);
    junction0().EnterIntersection(fromSouth, mustStop);
    EXPECT_TRUE(mustStop);
    EXPECT_EQ(junction0().RoadDatas.size(), 2u) << "asking changes nothing";
}

TEST_F(IntersectionTest, CenterIsEmptyWhileEveryCarStandsAtItsHaltingPoint) {
    EXPECT_TRUE(junction0().IsCenterEmpty());
    CarWithAI& a = net.AddCar("A", net.S0->Roads[1].get(), 0.05);
    CarWithAI& b = net.AddCar("B", net.W0->Roads[0].get(), 0.02);
    Step();
    EXPECT_TRUE(a.IsAtHaltingPoint());
    EXPECT_TRUE(junction0().IsCenterEmpty());
    // Takes the car past its halting point. One such car is enough to occupy the centre, although
    // the other one is still halted.
    b.splineFollower->SetPercent(0.1);
    EXPECT_FALSE(b.IsAtHaltingPoint());
    EXPECT_FALSE(junction0().IsCenterEmpty());
    // A car on a plain slot is never at a halting point, but it is no junction's either.
    CarWithAI& plain = net.AddCar("Plain", net.N0->Roads[0].get(), 0.01);
    Step();
    EXPECT_FALSE(plain.IsAtHaltingPoint());
}

TEST_F(IntersectionTest, IsEmptyForCountsEveryOtherCarHaltedOrNot) {
    CarWithAI& mine = net.AddCar("Mine", net.S0->Roads[0].get(), 0.02);
    EXPECT_TRUE(junction0().IsEmptyFor(&mine));
    // The car stands at junction 0, so junction 1 has nothing to count.
    EXPECT_TRUE(net.map->Intersections[1].IsEmptyFor(&mine));
    CarWithAI& other = net.AddCar("Other", net.W0->Roads[1].get(), 0.01);
    EXPECT_FALSE(junction0().IsEmptyFor(&mine));
    EXPECT_FALSE(junction0().IsEmptyFor(&other));
    // Null matches no car, so nobody is left out and the two cars on the approaches count.
    EXPECT_FALSE(junction0().IsEmptyFor(nullptr));
}

TEST_F(IntersectionTest, ALaterGeneratorReplacesTheInstance) {
    auto& later = CreateNode("Later").AddComponent<SlotMapGenerator>();
    EXPECT_EQ(SlotMapGenerator::Instance(), &later);
    // The later generator has no slots of its own, so its table is empty and even number 0 gives
    // null with a logged error.
    EXPECT_EQ(later.Find(0), nullptr);
    EXPECT_TRUE(log.Contains("no entry 0"));
}

}  // namespace
