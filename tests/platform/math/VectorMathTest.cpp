/*
 * Checks the vector and scalar helpers: angles, projections, limited steps, blends, wrapping and
 * debug text. Many cases sit at the edges, where a plain formula would divide by zero, overshoot
 * or round onto an excluded end.
 */
#include <gtest/gtest.h>

#include "platform/math/VectorMath.h"

using namespace platform;

namespace {

TEST(VectorAngles, UnsignedAngleInDegreesAndZeroForTinyVectors) {
    EXPECT_NEAR(Angle({0, 0, 1}, {1, 0, 0}), 90, 1e-4f);
    EXPECT_NEAR(Angle({0, 0, 2}, {0, 0, -5}), 180, 1e-4f);
    EXPECT_NEAR(Angle({1, 0, 1}, {0, 0, 3}), 45, 1e-4f);
    EXPECT_EQ(Angle({0, 0, 0}, {1, 0, 0}), 0);
    // Product of lengths 1e-16: below the threshold even though neither is zero.
    EXPECT_EQ(Angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0);
    // Product 1e-14: above it, so a real angle comes out.
    EXPECT_NEAR(Angle({1e-7f, 0, 0}, {0, 1e-7f, 0}), 90, 1e-3f);
}

TEST(VectorAngles, SignedAngleIsPositiveToTheRightAboutUp) {
    const glm::vec3 up(0, 1, 0), forward(0, 0, 1);
    EXPECT_NEAR(SignedAngle(forward, {1, 0, 0}, up), 90, 1e-4f);
    EXPECT_NEAR(SignedAngle(forward, {-1, 0, 0}, up), -90, 1e-4f);
    EXPECT_NEAR(SignedAngle(forward, {1, 0, 1}, up), 45, 1e-4f);
    // Straight behind is equally far to the left and right, so only the size is checked and not
    // the sign.
    EXPECT_NEAR(std::abs(SignedAngle(forward, {0, 0, -1}, up)), 180, 1e-4f);
    EXPECT_NEAR(SignedAngle(forward, {0, -1, 1}, {1, 0, 0}), 45, 1e-4f) << "about x, downwards is positive";
}

TEST(VectorHelpers, NormalizeProjectFlatMove) {
    // A length of 1e-6 counts as no direction and gives zero rather than a unit vector made of
    // rounding noise.
    EXPECT_EQ(Normalize({0, 0, 1e-6f}), glm::vec3(0));
    EXPECT_NEAR(Magnitude(Normalize({3, 4, 0})), 1, 1e-6f);
    EXPECT_EQ(Flat({1, 2, 3}), glm::vec3(1, 0, 3));
    // The normal need not have length 1: with (0, 2, 0) the y part of 2 is still removed exactly
    // once.
    EXPECT_EQ(ProjectOnPlane({1, 2, 3}, {0, 2, 0}), glm::vec3(1, 0, 3));
    EXPECT_EQ(Project({1, 2, 3}, {0, 0, 5}), glm::vec3(0, 0, 3));
    // Projecting onto a zero vector gives zero instead of dividing by its length.
    EXPECT_EQ(Project({1, 2, 3}, {0, 0, 0}), glm::vec3(0));
    EXPECT_EQ(MoveTowards(glm::vec3(0), {10, 0, 0}, 3), glm::vec3(3, 0, 0));
    EXPECT_EQ(MoveTowards(glm::vec3(0), {1, 0, 0}, 3), glm::vec3(1, 0, 0)) << "never past the target";
    EXPECT_EQ(ClampMagnitude({0, 10, 0}, 2), glm::vec3(0, 2, 0));
    // The difference is (0, 3, 4), whose length is 5.
    EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {1, 4, 5}), 5);
    EXPECT_EQ(Lerp(glm::vec3(0), {10, 0, 0}, 2), glm::vec3(10, 0, 0)) << "t is clamped";
    EXPECT_EQ(LerpUnclamped(glm::vec3(0), {10, 0, 0}, 2), glm::vec3(20, 0, 0));
}

TEST(ScalarHelpers, ClampLerpRepeatAndAngles) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Clamp(2, 0, 3), 2);
    EXPECT_EQ(Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_EQ(Lerp(10, 20, -1), 10);
    EXPECT_EQ(InverseLerp(10, 20, 15), 0.5f);
    // Both ends are equal, so there is no span to divide by and the answer is 0.
    EXPECT_EQ(InverseLerp(3, 3, 15), 0);
    EXPECT_EQ(MoveTowards(0.0f, -5.0f, 2.0f), -2);
    EXPECT_FLOAT_EQ(Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Repeat(-10, 360), 350);
    // In float, -1e-7 + 360 rounds to 360 itself, so merely adding the length would break the
    // upper bound.
    EXPECT_LT(Repeat(-1e-7f, 360), 360) << "never the length itself";
    // The short way from 350 to 10 leads through 0, which is 20 forwards rather than 340 back.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

TEST(VectorHelpers, DebugTextHasTwoDecimals) {
    EXPECT_EQ(ToString(glm::vec3(1, -2.5f, 3.14159f)), "(1.00, -2.50, 3.14)");
    // Digits are rounded and not cut off: 0.006 shows as 0.01.
    EXPECT_EQ(ToString(glm::vec2(0.006f, 10)), "(0.01, 10.00)");
}

}  // namespace
