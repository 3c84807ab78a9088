/*
 * Pins down the rotation conventions: which way each Euler angle turns, the order in which they
 * apply, and the range they read back in. Rotations are mostly judged by where they send a vector
 * or by the angle between two of them, since different Euler triples can mean the same rotation.
 * The last test is stricter and compares the quaternions byte by byte.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <glm/geometric.hpp>

#include "platform/core/Random.h"
#include "platform/math/Rotation.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    testing_support::ExpectVecNear(actual, expected, tolerance);
}

// One turn to try: the rotation made from euler should carry axis to expected. The text names the
// case when it fails.
struct EulerCase {
    const char* what;
    glm::vec3 euler;
    glm::vec3 axis;
    glm::vec3 expected;
};

TEST(EulerConventions, AxesTurnAsTheGameExpects) {
    const float h = std::sqrt(0.5f);
    const EulerCase cases[] = {
        {"positive x pitches the nose down", {30, 0, 0}, {0, 0, 1}, {0, -0.5f, std::sqrt(0.75f)}},
        {"positive x lifts the up vector forwards", {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"positive y turns forward towards +x", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"positive y turns right towards -z", {0, 45, 0}, {1, 0, 0}, {h, 0, -h}},
        {"positive z rolls right towards up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z is applied first, then x, then y: the roll's up (now -x) is turned by the yaw.
        {"z, then x, then y", {0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
        {"x before y: pitched nose stays down after a yaw", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {"x before y: yawed right", {90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectVec(QuaternionFromEuler(c.euler) * c.axis, c.expected);
    }
}

TEST(EulerConventions, AnglesReadBackInZeroTo360) {
    const struct {
        glm::vec3 in, out;
    } cases[] = {
        {{-10, 0, 0}, {350, 0, 0}},    // a camera pitched up reports 350
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{30, 400, 0}, {30, 40, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const glm::vec3 e = EulerFromQuaternion(QuaternionFromEuler(c.in));
        SCOPED_TRACE(testing::Message() << "from " << c.in.x << ", " << c.in.y << ", " << c.in.z);
        // The range is half open, so a result of exactly 360 fails here even though the comparison
        // further down would accept it as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        // A tiny negative angle wraps to just below 360 or to 0, never to 360 itself.
        const glm::vec3 d = glm::mod(e - c.out + 180.0f, 360.0f) - 180.0f;
        // The difference was taken round the circle, so 359.999 against 0 counts as -0.001 and not
        // as nearly a full turn.
        ExpectVec(d, glm::vec3(0), 2e-3f);
    }
}

TEST(EulerConventions, RoundTripGivesTheSameRotation) {
    // The fixed seed gives the same 500 rotations on each run, so a failure can be repeated.
    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        const glm::vec3 e(Random::Range(-180.0f, 180.0f), Random::Range(-360.0f, 360.0f),
                          Random::Range(-360.0f, 360.0f));
        const glm::quat q = QuaternionFromEuler(e);
        const glm::vec3 back = EulerFromQuaternion(q);
        // Compares rotations and not angles: a pitch beyond 90 degrees can come back as a smaller
        // one with yaw and roll turned half round.
        EXPECT_LT(Angle(q, QuaternionFromEuler(back)), 0.05f) << e.x << ", " << e.y << ", " << e.z;
    }
    // Straight up and straight down fold the roll into the yaw but keep the rotation.
    for (float pitch : {90.0f, -90.0f}) {
        // At a pitch of 90 either way, yaw and roll turn about the same line, so 30 and 20 cannot
        // be told apart again. Only their joint effect has to survive.
        const glm::quat q = QuaternionFromEuler({pitch, 30, 20});
        EXPECT_LT(Angle(q, QuaternionFromEuler(EulerFromQuaternion(q))), 0.05f) << pitch;
    }
}

TEST(LookRotation, PointsForwardWithUpAsCloseAsPossible) {
    const glm::quat q = LookRotation({1, 0, 1}, {0, 1, 0});
    ExpectVec(q * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectVec(q * glm::vec3(0, 1, 0), {0, 1, 0});
    ExpectVec(EulerFromQuaternion(q), {0, 45, 0}, 1e-3f);

    const glm::quat down = LookRotation({0, -1, 1}, {0, 1, 0});
    EXPECT_NEAR(EulerFromQuaternion(down).x, 45, 1e-3f) << "looking down is a positive pitch";

    // This up is already at right angles to forward, so it is reached in full, as a roll of 45
    // degrees.
    const glm::quat tilted = LookRotation({0, 0, 1}, {1, 1, 0});
    ExpectVec(tilted * glm::vec3(0, 1, 0), glm::normalize(glm::vec3(1, 1, 0)));

    // forward along up still works
    ExpectVec(LookRotation({0, 5, 0}) * glm::vec3(0, 0, 1), {0, 1, 0});
    // zero forward is identity
    ExpectVec(LookRotation({0, 0, 0}) * glm::vec3(0, 0, 1), {0, 0, 1});
}

TEST(QuaternionHelpers, AngleAxisFromToAndRotateTowards) {
    ExpectVec(AngleAxis(90, {0, 1, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    EXPECT_NEAR(Angle(QuaternionFromEuler({0, 10, 0}), QuaternionFromEuler({0, 70, 0})), 60, 1e-3f);
    // Equal rotations must give exactly 0, with no rounding left over from the arc cosine of a
    // value near 1.
    EXPECT_EQ(Angle(QuaternionFromEuler({5, 6, 7}), QuaternionFromEuler({5, 6, 7})), 0);

    ExpectVec(FromToRotation({0, 0, 1}, {1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Opposite directions have no single turning axis, as their cross product is zero, so one has
    // to be chosen. The length of 3 must not matter either.
    ExpectVec(FromToRotation({0, 0, 1}, {0, 0, -3}) * glm::vec3(0, 0, 1), {0, 0, -1});

    const glm::quat from = QuaternionFromEuler({0, 0, 0});
    const glm::quat to = QuaternionFromEuler({0, 90, 0});
    // The step is in degrees: 30 of the 90 are covered here, while 500 in the next check stops at
    // the target.
    EXPECT_NEAR(EulerFromQuaternion(RotateTowards(from, to, 30)).y, 30, 1e-3f);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 500), to), 0, 1e-3f) << "never past the target";
    EXPECT_NEAR(EulerFromQuaternion(Slerp(from, to, 0.5f)).y, 45, 1e-3f);
}

}  // namespace

TEST(EulerConventions, MatchTheAngleAxisProductToTheBit) {
    // Zero angles skip their sine and cosine; a negative zero must still take the full path.
    const glm::vec3 angles[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {37.5f, 0, 0}, {37.5f, -12, 0},
                                {0, 0, 200}, {-0.0f, 90, 0}, {1e-30f, 0, 0}, {-725.3f, 0.0f, 3}};
    for (const glm::vec3& e : angles) {
        const glm::vec3 r = glm::radians(e);
        // The rightmost factor applies first, so this is z, then x, then y. The grouping matters
        // as well, because rounding differs if the products are taken in another order.
        const glm::quat expected = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                   glm::angleAxis(r.z, glm::vec3(0, 0, 1));
        const glm::quat actual = QuaternionFromEuler(e);
        // Bytes are compared because == holds 0 and -0 to be equal, which would hide a lost sign.
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << e.x << " " << e.y << " " << e.z;
        // The pair for a wheel, steered by each of a few yaws, the zeros of both signs among them.
        for (float yaw : {0.0f, -0.0f, 17.5f, -30.0f}) {
            glm::quat plain, yawed;
            // One call gives both rotations: plain must match the angles as they stand, and yawed
            // the same angles with yaw added to y.
            QuaternionsFromEulerAndYawed(e, yaw, plain, yawed);
            // The sum covers the whole vector, so a -0.0 in x or z becomes +0 here, and the yawed
            // result is held to the bits that gives.
            const glm::quat expectedYawed = QuaternionFromEuler(e + glm::vec3(0, yaw, 0));
            EXPECT_EQ(std::memcmp(&plain, &actual, sizeof plain), 0) << e.x << " " << yaw;
            EXPECT_EQ(std::memcmp(&yawed, &expectedYawed, sizeof yawed), 0) << e.x << " " << yaw;
        }
    }
}
