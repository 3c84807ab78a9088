/*
 * Checks the geometry that RoadBuilder gives to roads between slots. Plan turns two positions, two
 * headings and a radius into a spline type and points, while BuildRoad applies a slot's settings
 * and stores the road in it. Some tests examine roads the fixture has already built, others feed
 * Plan directly and measure the resulting spline. Lengths and centres are worked out by hand from
 * the coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "game/road/CarSlot.h"
#include "game/road/RoadBuilder.h"
#include "platform/math/VectorMath.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;
constexpr double kPi = std::numbers::pi;

class RoadBuilderTest : public testing_support::SceneFixture {};

// Compares by distance, not per component, and prints both points when they differ.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_LT(platform::Distance(a, b), tolerance) << platform::ToString(a) << " vs " << platform::ToString(b);
}

TEST_F(RoadBuilderTest, StraightRoadsRunFromSlotToSlot) {
    RoadFixture net;
    const platform::SplinePath& road = *net.N0->Roads[0];
    EXPECT_EQ(road.type, platform::SplineType::Linear);
    // N0 lies at z = 10 and S1 at z = 70 on the same x, hence 60 units.
    EXPECT_NEAR(road.length(), 60, 1e-3);
    ExpectNear(road.EvaluatePosition(0), net.N0->node().position());
    ExpectNear(road.EvaluatePosition(1), net.S1->node().position());
    EXPECT_EQ(net.N0->NextSlots[0].get(), net.S1);
    EXPECT_EQ(road.node().parent(), net.N0->SplineParent());
    EXPECT_FALSE(net.N0->Roads[1]);
    EXPECT_TRUE(net.E0->IsEnd());
}

TEST_F(RoadBuilderTest, TurnsAreRoundArcsOfTheSlotsRadius) {
    // Left turn of S0: 12 units to the corner each way, radius 12 fits exactly.
    RoadFixture net;
    const platform::SplinePath& left = *net.S0->Roads[2];
    ExpectNear(left.EvaluatePosition(0), {2, 0, -10});
    ExpectNear(left.EvaluatePosition(1), {-10, 0, 2});
    ExpectNear(left.Evaluate(1).forward, {-1, 0, 0});
    // The road is a quarter circle with no straight part: the corner is at (2, 0, 2), 12 units
    // from either end, and a quarter turn of radius 12 measures about 18.85.
    EXPECT_NEAR(left.length(), kPi / 2 * 12, 0.05);
    // The arc keeps its radius about the centre (-10, 0, -10).
    for (double p : {0.25, 0.5, 0.75})
        EXPECT_NEAR(platform::Distance(left.EvaluatePosition(p), {-10, 0, -10}), 12, 0.05) << p;
}

TEST_F(RoadBuilderTest, RadiusIsTheGeneralRadiusTimesTheMultiplier) {
    struct Case {
        float general, multiplier, expectedRadius;
    };
    // Stretches of 40 units to the corner leave room for radii up to 40.
    const Case cases[] = {{18, 1, 18}, {18, 0.5f, 9}, {10, 2, 20}, {30, 2, 40}};
    for (const Case& c : cases) {
        auto shape = RoadBuilder::Plan({0, 0, 0}, {0, 0, 1}, {40, 0, 40}, {1, 0, 0}, c.general * c.multiplier);
        platform::Node& node = CreateNode("Road");
        auto& road = node.AddComponent<platform::SplinePath>();
        road.type = shape.type;
        road.SetPoints(shape.points);
        // The arc takes one radius off each 40-unit stretch. For radius 18 that leaves 2 * 22 = 44
        // straight units plus an arc of about 28.27.
        const double straight = 2 * (40 - c.expectedRadius);
        SCOPED_TRACE(c.expectedRadius);
        EXPECT_NEAR(road.length(), straight + kPi / 2 * c.expectedRadius, 0.05);
        ExpectNear(road.Evaluate(1).forward, {1, 0, 0});
        // The arc begins at (0, 0, 40 - r) heading along +z and turns towards +x, so its centre
        // lies r units to the side. Both straights are equally long, which puts the halfway point
        // on the arc.
        const glm::vec3 centre{c.expectedRadius, 0, 40 - c.expectedRadius};
        EXPECT_NEAR(platform::Distance(road.Evaluate(0.5).position, centre), c.expectedRadius, 0.05);
    }
}

TEST_F(RoadBuilderTest, BezierRoadsPassThroughTheirMidPoints) {
    RoadFixture net;
    CarSlot& slot = *net.N0;
    platform::Node& mid = net.root()->AddChild("Mid");
    mid.setPosition({6, 0, 40});
    // Index 0 is the FORWARD road in each of these per-direction settings.
    slot.UseBezierCurve[0] = true;
    slot.customMidPoints[0].MidPoints.emplace_back(&mid);
    slot.handleLengths[0] = 5;
    platform::SplinePath* road = RoadBuilder::BuildRoad(slot, Direction::FORWARD);
    ASSERT_EQ(road, slot.Roads[0].get()) << "rebuilt in place";
    EXPECT_EQ(road->type, platform::SplineType::Bezier);
    // The two ends and the one mid point.
    ASSERT_EQ(road->pointCount(), 3u);
    ExpectNear(road->EvaluatePosition(0), {2, 0, 10});
    ExpectNear(road->EvaluatePosition(1), {2, 0, 70});
    // Projecting the mid point must land on the mid point itself, which shows that the curve
    // passes through it and is not merely drawn towards it.
    const platform::SplineSample nearMid = road->Project({6, 0, 40});
    ExpectNear(nearMid.position, {6, 0, 40}, 1e-2f);
    ExpectNear(road->Evaluate(0).forward, {0, 0, 1});
    // Handles are stored as positions, not offsets, so the point has to be subtracted to get the
    // configured length of 5.
    EXPECT_FLOAT_EQ(glm::length(road->points[1].handleOut - road->points[1].position), 5);
}

TEST_F(RoadBuilderTest, EndsThatDoNotMeetAheadGetOneCurve) {
    // A lane change: same heading, shifted sideways.
    auto shift = RoadBuilder::Plan({0, 0, 0}, {0, 0, 1}, {4, 0, 30}, {0, 0, 1}, 18);
    // Parallel headings have no common corner to round, so a single curve joins the two end points
    // and the radius plays no part.
    EXPECT_EQ(shift.type, platform::SplineType::Bezier);
    EXPECT_EQ(shift.points.size(), 2u);
    // A U-turn's stretches never meet ahead.
    auto back = RoadBuilder::Plan({0, 0, 0}, {0, 0, 1}, {10, 0, 0}, {0, 0, -1}, 18);
    EXPECT_EQ(back.points.size(), 2u);
}

TEST_F(RoadBuilderTest, NoSlotThatWayBuildsNothing) {
    RoadFixture net;
    // N0 has no slot to its right; the null result comes with the slot's road reference left
    // empty.
    EXPECT_EQ(RoadBuilder::BuildRoad(*net.N0, Direction::RIGHT), nullptr);
    EXPECT_FALSE(net.N0->Roads[1]);
}

}  // namespace
