/*
 * Checks the curve maths of a path against answers worked out independently: straight lines, a
 * true circle, a summed polyline and a brute-force search. The central rule is that percent means
 * share of arc length, not the curve's own parameter, so percent p lies p × length() units from
 * the start for each curve type. Positions, directions and lengths come back in world space, after
 * the node's transform. Setting points through the methods takes effect at once, while direct
 * writes to points or type are followed by Rebuild. The last tests hold the quicker lookups to
 * exactly the same floats as the full sample.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/math/Rotation.h"
#include "platform/spline/SplinePath.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

constexpr double pi = 3.14159265358979323846;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    testing_support::ExpectVecNear(actual, expected, tolerance);
}

class SplinePathTest : public testing_support::SceneFixture {
protected:
    SplinePath& MakePath(SplineType type, const std::vector<glm::vec3>& positions) {
        SplinePath& path = CreateNode("road").AddComponent<SplinePath>();
        path.type = type;
        path.SetPoints(positions);
        return path;
    }

    // A right turn of `radius` from the origin heading +z to (r, 0, r) heading +x,
    // as road authoring builds it: a start, an end and two handle lengths.
    SplinePath& MakeQuarterTurn(float radius) {
        SplinePath& path = CreateNode("turn").AddComponent<SplinePath>();
        path.type = SplineType::Bezier;
        // A cubic Bezier comes close to a circle but cannot match it exactly, so the checks on
        // this turn allow about a thousandth of its length.
        const float k = SplinePath::ArcHandleLength(radius, 90);
        // Arguments are the position, the incoming handle and the outgoing handle. Handles are
        // given as points in the same space as the position, not as offsets from it.
        path.SetPoints({SplinePoint({0, 0, 0}, {0, 0, -k}, {0, 0, k}),
                        SplinePoint({radius, 0, radius}, {radius - k, 0, radius}, {radius + k, 0, radius})});
        return path;
    }

    // Length of a fine polyline through the curve between two percents.
    static double WalkedDistance(const SplinePath& path, double from, double to, int steps = 20000) {
        // Adds up straight chords, using EvaluatePosition alone, so it can check length() without
        // sharing its result. Chords cut corners, so the sum tends to fall slightly short, by less
        // as steps grows.
        double sum = 0;
        glm::vec3 last = path.EvaluatePosition(from);
        for (int i = 1; i <= steps; ++i) {
            const glm::vec3 p = path.EvaluatePosition(from + (to - from) * i / steps);
            sum += glm::length(p - last);
            last = p;
        }
        return sum;
    }
};

TEST_F(SplinePathTest, StraightRoadMeasuresAndWalksByDistance) {
    // The middle point splits the road unevenly into 60 and 40 units, so a percent taken per piece
    // would give wrong places: 0.7 has to be 10 units into the second piece.
    SplinePath& road = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 60}, {0, 0, 100}});
    EXPECT_NEAR(road.length(), 100, 1e-9);
    ExpectVec(road.EvaluatePosition(0.25), {0, 0, 25});
    ExpectVec(road.EvaluatePosition(0.7), {0, 0, 70});
    const SplineSample s = road.Evaluate(0.5);
    ExpectVec(s.forward, {0, 0, 1}, 1e-6f);
    ExpectVec(s.up, {0, 1, 0}, 1e-6f);
    ExpectVec(s.right(), {1, 0, 0}, 1e-6f);
    EXPECT_EQ(s.percent, 0.5);
    // The share between the two percents, 0.25 of 100 units.
    EXPECT_NEAR(road.CalculateLength(0.2, 0.45), 25, 1e-9);
    // Travel takes a percent and a signed distance in units and returns a percent: 0.5 plus 10 of
    // 100 units is 0.6. Sixty units back from the middle would pass the start by 10, so it stops
    // at 0.
    EXPECT_NEAR(road.Travel(0.5, 10), 0.6, 1e-12);
    EXPECT_NEAR(road.Travel(0.5, -60), 0, 1e-12) << "clamped at the start";
    EXPECT_EQ(road.Travel(0.95, 10), 1) << "clamped at the end";
    EXPECT_NEAR(road.DistanceToPercent(30), 0.3, 1e-12);
    EXPECT_NEAR(road.PercentToDistance(0.3), 30, 1e-9);
    // percents outside 0..1 are clamped
    ExpectVec(road.EvaluatePosition(1.5), {0, 0, 100});
}

TEST_F(SplinePathTest, QuarterTurnMeasuresAQuarterCircleAndPercentIsArcLength) {
    const float radius = 18;
    SplinePath& turn = MakeQuarterTurn(radius);
    // A quarter of the circumference, about 28.27 units for a radius of 18.
    const double quarter = pi * radius / 2;
    EXPECT_NEAR(turn.length(), quarter, quarter * 1e-3);
    EXPECT_NEAR(WalkedDistance(turn, 0, 1), turn.length(), turn.length() * 1e-4) << "the table agrees with the curve";

    // The turn starts on the centre's -x side. At angle 0 the formula below gives the origin, and
    // at 90 degrees it gives (18, 0, 18), the two ends of the turn.
    const glm::vec3 centre(radius, 0, 0);
    for (double p : {0.1, 0.25, 0.5, 0.75, 0.9}) {
        SCOPED_TRACE(p);
        // Ties percent to distance along the curve, apart from the check on position below.
        EXPECT_NEAR(WalkedDistance(turn, 0, p), p * turn.length(), turn.length() * 1e-3);
        // On a circle, arc length is angle: percent p sits p × 90 degrees round the turn.
        const double angle = p * pi / 2;
        const glm::vec3 expected = centre + radius * glm::vec3(-std::cos(angle), 0, std::sin(angle));
        ExpectVec(turn.EvaluatePosition(p), expected, static_cast<float>(quarter * 1e-3));
        const SplineSample s = turn.Evaluate(p);
        EXPECT_NEAR(glm::length(s.forward), 1, 1e-5f);
        // The derivative of the circle's position by its angle: +z at the start, +x at the end.
        ExpectVec(s.forward, {std::sin(angle), 0, std::cos(angle)}, 2e-3f);
        ExpectVec(s.up, {0, 1, 0}, 1e-5f);
    }
}

TEST_F(SplinePathTest, PercentIsArcLengthOnEveryCurveType) {
    struct Case {
        const char* what;
        SplineType type;
        std::vector<glm::vec3> points;
    };
    // Uneven spacing is the point of these curves: equal steps in parameter would cover very
    // unequal distances, so percent has to be converted through measured length.
    const Case cases[] = {
        {"polyline with a corner", SplineType::Linear, {{0, 0, 0}, {0, 0, 10}, {40, 0, 10}}},
        {"smooth curve, uneven spacing", SplineType::CatmullRom, {{0, 0, 0}, {0, 0, 2}, {30, 0, 25}, {31, 5, 60}}},
        {"smooth curve, two points", SplineType::CatmullRom, {{0, 0, 0}, {10, 0, 10}}},
        // Pieces of very unequal lengths and a repeated point (a piece of no length).
        {"long straight into a tight bend", SplineType::CatmullRom,
         {{0, 0, 0}, {0, 0, 80}, {0, 0, 80}, {1, 0, 81}, {2, 0, 81}, {2, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SplinePath& path = MakePath(c.type, c.points);
        const double length = path.length();
        // Each case checks the whole length first, because the partial distances below are
        // compared with shares of it.
        EXPECT_NEAR(WalkedDistance(path, 0, 1), length, length * 1e-4);
        for (double p : {0.13, 0.5, 0.81}) EXPECT_NEAR(WalkedDistance(path, 0, p), p * length, length * 1e-3) << p;
    }
    // A Bezier segment with very unequal handles speeds up and slows down in parameter.
    SplinePath& lopsided = CreateNode().AddComponent<SplinePath>();
    lopsided.type = SplineType::Bezier;
    // The first point's outgoing handle is 0.1 units away and the second's incoming one is 20, so
    // the curve starts slowly in parameter. The outer handles sit on their own points and have no
    // direction to offer.
    lopsided.SetPoints({SplinePoint({0, 0, 0}, {0, 0, 0}, {0, 0, 0.1f}), SplinePoint({20, 0, 20}, {0, 0, 20}, {20, 0, 20})});
    for (double p : {0.05, 0.3, 0.6, 0.95})
        EXPECT_NEAR(WalkedDistance(lopsided, 0, p), p * lopsided.length(), lopsided.length() * 1e-3) << p;
    // A handle on its own point still gives a unit forward at the end.
    EXPECT_NEAR(glm::length(lopsided.Evaluate(1).forward), 1, 1e-5f);
    // The curve arrives from the incoming handle at (0, 0, 20), so its end direction is +x.
    ExpectVec(lopsided.Evaluate(1).forward, {1, 0, 0}, 1e-3f);
}

TEST_F(SplinePathTest, SmoothCurvesPassThroughTheirPoints) {
    // Gaps of about 11, 1 and 31 units make the curve bend sharply around the close pair, where it
    // could most easily miss a point.
    const std::vector<glm::vec3> points{{0, 0, 0}, {5, 0, 10}, {5, 0, 11}, {-20, 0, 30}};
    SplinePath& path = MakePath(SplineType::CatmullRom, points);
    for (const glm::vec3& p : points) {
        // The percent of an inner point is not known beforehand, so Project looks for the nearest
        // place. The two ends are known to be 0 and 1 and are checked directly after the loop.
        const SplineSample nearest = path.Project(p);
        EXPECT_LT(glm::length(nearest.position - p), 1e-3f);
    }
    ExpectVec(path.EvaluatePosition(0), points.front());
    ExpectVec(path.EvaluatePosition(1), points.back());
}

TEST_F(SplinePathTest, ProjectFindsTheNearestPointWithinTheRange) {
    SplinePath& road = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 100}});
    EXPECT_NEAR(road.Project({5, 2, 70}).percent, 0.7, 1e-6);
    ExpectVec(road.Project({5, 2, 70}).position, {0, 0, 70});
    // The best place on the whole road is 0.7, outside this range, so the nearer end of the range
    // is the answer. The next line does the same from the other side.
    EXPECT_NEAR(road.Project({5, 0, 70}, 0, 0.5).percent, 0.5, 1e-9) << "clamped to the range's end";
    EXPECT_NEAR(road.Project({5, 0, 70}, 0.8, 1).percent, 0.8, 1e-9);
    EXPECT_NEAR(road.Project({5, 0, 70}, 1, 0.2).percent, 0.7, 1e-6) << "the range may come reversed";
    EXPECT_EQ(road.Project({0, 0, -50}).percent, 0);

    // A U: the nearest point overall is on the way out, the range keeps the way back.
    SplinePath& u = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 50}, {10, 0, 50}, {10, 0, 0}});
    // One unit from the way out and nine from the way back.
    const glm::vec3 nearOut(1, 0, 25);
    ExpectVec(u.Project(nearOut).position, {0, 0, 25});
    const SplineSample back = u.Project(nearOut, 0.6, 1);
    ExpectVec(back.position, {10, 0, 25});
    // 50 units out, 10 across and 25 back make 85 of 110.
    EXPECT_NEAR(back.percent, 85.0 / 110.0, 1e-6);

    // On a curve the answer matches a brute-force search.
    SplinePath& turn = MakeQuarterTurn(12);
    for (const glm::vec3 point : {glm::vec3(3, 1, 9), glm::vec3(20, 0, 20), glm::vec3(4, 0, 6)}) {
        double bestPercent = 0;
        float best = 1e30f;
        // The turn is about 18.85 units long, so these samples lie less than 0.001 units apart,
        // which is the scale of the tolerances below.
        for (int i = 0; i <= 20000; ++i) {
            const float d = glm::length(turn.EvaluatePosition(i / 20000.0) - point);
            if (d < best) best = d, bestPercent = i / 20000.0;
        }
        const SplineSample found = turn.Project(point);
        EXPECT_NEAR(glm::length(found.position - point), best, 1e-3f);
        EXPECT_NEAR(found.percent, bestPercent, 1e-3);
    }
}

TEST_F(SplinePathTest, WorldResultsFollowTheNodeTransform) {
    SplinePath& road = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 10}});
    road.node().setPosition({100, 0, 0});
    road.node().setEulerAngles({0, 90, 0});
    // The local midpoint (0, 0, 5) turns to (5, 0, 0) under the yaw and then moves by 100. The
    // path is not rebuilt after the node has moved.
    ExpectVec(road.EvaluatePosition(0.5), {105, 0, 0});
    ExpectVec(road.Evaluate(0.5).forward, {1, 0, 0}, 1e-5f);
    // The point is 7 units along the turned 10-unit road; its height and side offset do not count
    // towards the percent.
    EXPECT_NEAR(road.Project({107, 3, 1}).percent, 0.7, 1e-5);
    road.node().setLocalScale({2, 2, 2});
    EXPECT_NEAR(road.length(), 20, 1e-5) << "the length is in world units";
    ExpectVec(road.EvaluatePosition(0.5), {110, 0, 0});

    Node& parent = CreateNode("parent");
    parent.setLocalScale({1, 1, 3});
    road.node().SetParent(&parent, false);
    // The node's own rotation and scale are put back, so that the 30 comes from the parent alone:
    // 10 units along z times 3.
    road.node().setLocalEulerAngles({0, 0, 0});
    road.node().setLocalScale({1, 1, 1});
    EXPECT_NEAR(road.length(), 30, 1e-5) << "an ancestor's scale counts too";
}

TEST_F(SplinePathTest, ChangedPointsTakeEffect) {
    SplinePath& road = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 10}});
    EXPECT_NEAR(road.length(), 10, 1e-9);
    road.AddPoint(SplinePoint({0, 0, 30}));
    EXPECT_NEAR(road.length(), 30, 1e-9);
    road.SetPoint(0, SplinePoint({0, 0, 20}));
    EXPECT_NEAR(road.length(), 30, 1e-9) << "back 10, then forward 20";

    // Compared as greater and not as one more, so the test does not fix how far a rebuild raises
    // the version.
    const unsigned before = road.version();
    road.points[2].position = {0, 0, 60};  // a direct edit needs a rebuild
    road.Rebuild();
    EXPECT_GT(road.version(), before);
    EXPECT_NEAR(road.length(), 60, 1e-9);
    road.type = SplineType::CatmullRom;
    road.points[1].position = {10, 0, 10};
    road.Rebuild();
    // The straight chords alone come to about 14.1 and 51.0 units, so a curve through the three
    // points must be longer than 60.
    EXPECT_GT(road.length(), 60);
}

TEST_F(SplinePathTest, PathsWithoutACurveAnswerFromTheirNode) {
    // With no points there is no length to divide by. Position falls back to the node, and Travel
    // hands back the percent it was given.
    SplinePath& empty = MakePath(SplineType::CatmullRom, {});
    empty.node().setPosition({1, 2, 3});
    EXPECT_EQ(empty.length(), 0);
    ExpectVec(empty.EvaluatePosition(0.5), {1, 2, 3});
    ExpectVec(empty.Evaluate(0.5).forward, {0, 0, 1});
    EXPECT_EQ(empty.Travel(0.3, 10), 0.3);
    ExpectVec(empty.Project({9, 9, 9}).position, {1, 2, 3});

    // One point has no direction or length, but still gives a position.
    SplinePath& single = MakePath(SplineType::Bezier, {{0, 0, 5}});
    ExpectVec(single.EvaluatePosition(1), {0, 0, 5});

    // Coincident points give a zero tangent, and normalising that would produce NaN. The checks
    // ask for a unit forward and a finite percent.
    SplinePath& same = MakePath(SplineType::CatmullRom, {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}});
    EXPECT_EQ(same.length(), 0);
    const SplineSample s = same.Evaluate(0.5);
    ExpectVec(s.position, {1, 0, 1});
    EXPECT_NEAR(glm::length(s.forward), 1, 1e-5f);
    EXPECT_TRUE(std::isfinite(same.Project({0, 0, 0}).percent));
}

TEST_F(SplinePathTest, UpFollowsThePointNormalsAndStaysPerpendicular) {
    SplinePath& road = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 10}});
    // The first point keeps its upward normal. Halfway, the two blend to equal parts of x and y,
    // which normalises to the expected diagonal.
    road.points[1].normal = {1, 0, 0};
    road.Rebuild();
    ExpectVec(road.Evaluate(0.5).up, glm::normalize(glm::vec3(1, 1, 0)), 1e-4f);
    SplinePath& climb = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 10, 10}});
    // Forward is (0, 1, 1) normalised. Taking the part along it away from (0, 1, 0) leaves (0,
    // 0.5, -0.5), which normalises to the expected up.
    const SplineSample s = climb.Evaluate(0.5);
    EXPECT_NEAR(glm::dot(s.up, s.forward), 0, 1e-5f);
    ExpectVec(s.up, glm::normalize(glm::vec3(0, 1, -1)), 1e-4f);
    EXPECT_LT(Angle(s.rotation(), LookRotation(s.forward, s.up)), 1e-3f);
}

}  // namespace

// The components are compared with EXPECT_EQ and no tolerance, so both calls must arrive at
// identical floats. The paths cover lopsided handles, a skewed transform, coincident points and no
// points, and the percents reach beyond both ends.
TEST_F(SplinePathTest, ForwardAloneMatchesTheFullSample) {
    SplinePath& lopsided = CreateNode().AddComponent<SplinePath>();
    lopsided.type = SplineType::Bezier;
    lopsided.SetPoints({SplinePoint({0, 0, 0}, {0, 0, 0}, {0, 0, 0.1f}), SplinePoint({20, 0, 20}, {0, 0, 20}, {20, 0, 20})});
    SplinePath& turned = MakePath(SplineType::CatmullRom, {{0, 0, 0}, {0, 0, 2}, {30, 0, 25}, {31, 5, 60}});
    turned.node().setEulerAngles({0, 40, 10});
    // Uneven scale changes directions as well as lengths, so leaving the transform out of one of
    // the two calls would show.
    turned.node().setLocalScale({2, 1, 3});
    SplinePath& same = MakePath(SplineType::CatmullRom, {{1, 0, 1}, {1, 0, 1}});
    SplinePath& empty = MakePath(SplineType::Linear, {});
    // A turned node makes a difference visible if just one of the calls takes the node's rotation
    // into account.
    empty.node().setEulerAngles({0, 90, 0});
    for (SplinePath* path : {&lopsided, &turned, &same, &empty, &MakeQuarterTurn(12)})
        for (double p : {-0.5, 0.0, 0.001, 0.37, 0.5, 0.999, 1.0, 2.0}) {
            const glm::vec3 full = path->Evaluate(p).forward;
            const glm::vec3 alone = path->EvaluateForward(p);
            EXPECT_EQ(alone.x, full.x) << path->node().name << " at " << p;
            EXPECT_EQ(alone.y, full.y) << path->node().name << " at " << p;
            EXPECT_EQ(alone.z, full.z) << path->node().name << " at " << p;
        }
}

// A cursor may make a lookup quicker but must not change its result. The plain Evaluate is the
// reference for both overloads that take one.
TEST_F(SplinePathTest, ACursorChangesNoAnswer) {
    // A repeated point makes table entries of equal distance; the turn has many pieces.
    SplinePath& repeated = MakePath(SplineType::Linear, {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}});
    SplinePath& turn = MakeQuarterTurn(12);
    // Forwards in small steps, reversing, jumping, before the start and past the end.
    std::vector<double> percents;
    // The forward run goes in steps of 0.025. The way back goes in steps of 0.075, shifted by
    // 0.001 so that it lands on new places; its first value, 1.001, is already past the end.
    for (int i = 0; i <= 40; ++i) percents.push_back(i / 40.0);
    for (int i = 40; i >= 0; i -= 3) percents.push_back(i / 40.0 + 0.001);
    for (double p : {0.5, 0.5, 1.0, 1.0, 3.0, 0.999999, -1.0, 0.0, 0.0, 0.25, 0.9}) percents.push_back(p);

    SplineCursor cursor;  // one cursor over both paths: the other path's entry is only a hint
    // Compares exactly, without a tolerance: a cursor that led to a neighbouring table entry could
    // give a nearly equal answer and would otherwise pass.
    auto same = [](const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    for (double p : percents)
        for (SplinePath* path : {&repeated, &turn}) {
            SCOPED_TRACE(testing::Message() << path->node().name << " at " << p);
            const SplineSample plain = path->Evaluate(p);
            // A fresh sample per path and percent, so a field left unwritten cannot pass on the
            // value from the previous round.
            SplineSample hinted;
            path->Evaluate(p, hinted, cursor);
            EXPECT_TRUE(same(hinted.position, plain.position));
            EXPECT_TRUE(same(hinted.forward, plain.forward));
            EXPECT_TRUE(same(hinted.up, plain.up));
            // Uses the cursor as the call above left it, so the two overloads are also tested
            // sharing one.
            EXPECT_TRUE(same(path->EvaluateForward(p, cursor), plain.forward));
        }
}
