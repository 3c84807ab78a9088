/*
 * Drives a follower along a path frame by frame and checks where its node stands, when it reports
 * the end or a trigger, and when it leaves the node alone. Sixty steps make one second of real
 * time, and the default road is a straight 100 units, so a percent of 0.35 reads directly as z =
 * 35. While following is on, SetPercent and Rebuild place the node at once, without a step in
 * between. A path whose points were edited directly has to be rebuilt before its follower.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    testing_support::ExpectVecNear(actual, expected, tolerance);
}

class SplineFollowerTest : public testing_support::SceneFixture {
protected:
    // The references point at components held by their nodes. At 10 units a second on 100 units of
    // road, the car gains 0.1 per second.
    SplineFollowerTest()
        : road(CreateNode("road").AddComponent<SplinePath>()),
          car(CreateNode("car").AddComponent<SplineFollower>()) {
        road.type = SplineType::Linear;
        road.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 100}});
        car.spline = &road;
        car.followSpeed = 10;
    }
    SplinePath& road;
    SplineFollower& car;
};

TEST_F(SplineFollowerTest, MovesFollowSpeedTimesGameTime) {
    Step(60);
    EXPECT_NEAR(car.percent(), 0.1, 1e-6);
    ExpectVec(car.node().position(), {0, 0, 10});
    car.followSpeed = 25;
    Time::setTimeScale(0.5f);
    // One game second at 25 units a second adds 0.25 to the 0.1 already driven.
    Step(120);  // two real seconds, one of game time
    EXPECT_NEAR(car.percent(), 0.35, 1e-6);
    Time::setTimeScale(0);
    Step(30);
    EXPECT_NEAR(car.percent(), 0.35, 1e-6) << "a frozen game stands still";
    Time::setTimeScale(1);
    car.followSpeed = 0;
    Step(30);
    EXPECT_NEAR(car.percent(), 0.35, 1e-6);
}

TEST_F(SplineFollowerTest, StopsAtTheEndAndReportsItOncePerArrival) {
    int ends = 0;
    car.onEndReached = [&] { ++ends; };
    car.followSpeed = 60;
    // Three seconds at 60 would be 180 units. The end is reached after about 1.7 seconds, and the
    // frames left over must not report it again.
    Step(180);
    EXPECT_EQ(car.percent(), 1.0);
    ExpectVec(car.node().position(), {0, 0, 100});
    EXPECT_EQ(ends, 1);
    car.SetPercent(0.9);
    EXPECT_EQ(ends, 1) << "SetPercent does not report the end";
    // Ten units are left from 0.9, a sixth of a second at this speed, so the second arrival falls
    // well inside these frames.
    Step(60);
    EXPECT_EQ(ends, 2);
    car.SetPercent(1);
    Step(10);
    EXPECT_EQ(ends, 2) << "standing at the end is no new arrival";
}

TEST_F(SplineFollowerTest, FacesAlongTheTangentOnACurve) {
    road.type = SplineType::CatmullRom;
    road.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 20}, {20, 0, 40}, {40, 0, 40}});
    Step(150);  // 25 units: past the second point, into the bend
    const SplineSample s = car.sample();
    EXPECT_NEAR(s.percent, car.percent(), 1e-12);
    ExpectVec(car.node().position(), s.position);
    ExpectVec(car.node().forward(), s.forward, 1e-4f);
    ExpectVec(car.node().up(), s.up, 1e-4f);
    // The road sets out along +z, where forward.x is 0, so a clear x part shows that the bend has
    // been reached.
    EXPECT_GT(car.node().forward().x, 0.3f) << "the car is turning";
}

TEST_F(SplineFollowerTest, SetPercentPlacesTheNodeAndFiresTriggersOnlyWhenAsked) {
    std::vector<int> fired;
    car.AddTrigger(0.5, [&] { fired.push_back(50); });
    car.AddTrigger(0.2, [&] { fired.push_back(20); });
    // AddTrigger returns the id that RemoveTrigger takes. The moves below pass over 0.3, so a
    // trigger left behind would show up as a 30 in the list.
    const int removed = car.AddTrigger(0.3, [&] { fired.push_back(30); });
    car.RemoveTrigger(removed);

    // This passes over 0.2 and 0.5, yet fires nothing because the second argument is left out.
    car.SetPercent(0.6);
    ExpectVec(car.node().position(), {0, 0, 60});
    EXPECT_TRUE(fired.empty());
    car.SetPercent(0.1, true);  // backwards over 0.5 and 0.2
    EXPECT_EQ(fired, (std::vector<int>{50, 20}));
    fired.clear();
    // Moves back to the start, so the drive below meets both triggers again.
    car.SetPercent(-3);
    EXPECT_EQ(car.percent(), 0) << "clamped";
    car.followSpeed = 30;
    // The first second ends near 0.3, past 0.2 alone; the next ends near 0.6, past 0.5. The order
    // is that of the road, not the order in which the triggers were added.
    Step(60);  // driving over both triggers fires them in order
    EXPECT_EQ(fired, (std::vector<int>{20}));
    Step(60);
    EXPECT_EQ(fired, (std::vector<int>{20, 50}));
}

TEST_F(SplineFollowerTest, FollowOffLeavesTheNodeAlone) {
    Step(30);
    car.follow = false;
    const glm::vec3 held = car.node().position();
    car.node().setPosition({7, 7, 7});  // physics has taken over
    Step(30);
    // The percent still changes while following is off; just the node is left where it is.
    car.SetPercent(0.9);
    car.Rebuild();
    ExpectVec(car.node().position(), {7, 7, 7});
    EXPECT_EQ(car.percent(), 0.9);
    EXPECT_NE(held, car.node().position());
    car.follow = true;
    // Rebuild puts the node at the percent kept in the meantime, 0.9 of 100 units.
    car.Rebuild();
    ExpectVec(car.node().position(), {0, 0, 90});
}

TEST_F(SplineFollowerTest, ChangingRoadsAndRebuilding) {
    SplinePath& next = CreateNode("next").AddComponent<SplinePath>();
    next.type = SplineType::Linear;
    next.SetPoints(std::vector<glm::vec3>{{0, 0, 100}, {50, 0, 100}});
    car.spline = &next;
    car.Rebuild();
    // A fifth of the new 50-unit road is 10 units along +x from its start at z = 100.
    car.SetPercent(0.2);
    ExpectVec(car.node().position(), {10, 0, 100});
    ExpectVec(car.node().forward(), {1, 0, 0}, 1e-5f);

    next.points[1].position = {0, 0, 150};
    // The path comes first: the follower takes its place from the rebuilt curve, again 10 units
    // along, now towards +z.
    next.Rebuild();
    car.Rebuild();
    ExpectVec(car.node().position(), {0, 0, 110});

    DestroyImmediate(next.node());
    Step(10);  // a follower whose path is gone does nothing
    ExpectVec(car.node().position(), {0, 0, 110});
    // Without a path, the sample falls back to where the node stands.
    EXPECT_EQ(car.sample().position, car.node().position());
}

// A standing follower skips working out a sample it already has; every change of its
// path must still carry it.
TEST_F(SplineFollowerTest, EveryChangeOfThePathCarriesAStandingFollower) {
    struct Case {
        const char* name;
        void (*change)(SplinePath&);
        glm::vec3 expected;
    };
    // The percent stays 0.5 throughout: a yaw of 90 degrees turns the midpoint from +z to +x, a
    // 40-unit road puts it at 20 and a 60-unit road at 30.
    const Case cases[] = {
        {"moved",
         [](SplinePath& p) {
             p.node().setPosition({0, 5, 0});
         },
         {0, 5, 50}},
        {"turned",
         [](SplinePath& p) {
             p.node().setEulerAngles({0, 90, 0});
         },
         {50, 0, 0}},
        {"new points",
         [](SplinePath& p) {
             p.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 40}});
         },
         {0, 0, 20}},
        {"points edited and rebuilt",
         [](SplinePath& p) {
             p.points[1].position = {0, 0, 60};
             p.Rebuild();
         },
         {0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one road, so its transform and points are put back first; otherwise one
        // case's change would leak into the next.
        road.node().setPosition({0, 0, 0});
        road.node().setEulerAngles({0, 0, 0});
        road.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 100}});
        // With no speed of its own, the car can be moved by the path's change alone.
        car.followSpeed = 0;
        car.SetPercent(0.5);
        // These frames let the follower settle on a sample it could reuse, which is the state the
        // change has to break.
        Step(3);
        ExpectVec(car.node().position(), {0, 0, 50});
        c.change(road);
        Step();
        ExpectVec(car.node().position(), c.expected);
    }
}

}  // namespace
