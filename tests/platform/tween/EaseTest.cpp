/*
 * Holds the easing curves to a common shape, to a table of known values, and to names that parse
 * back to the same curve. The sweep and the name test walk the enumerators as integers from 0 to
 * kLast, so they rely on contiguous values with kLast the highest. Two predicates decide which
 * shape checks the sweep applies to a curve.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

constexpr Ease kLast = Ease::InOutBounce;

bool Bounces(Ease e) { return e == Ease::InBounce || e == Ease::OutBounce || e == Ease::InOutBounce; }

bool Overshoots(Ease e) {
    return e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack || e == Ease::InElastic ||
           e == Ease::OutElastic || e == Ease::InOutElastic;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndIsContinuous) {
    for (int i = 0; i <= static_cast<int>(kLast); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(EaseEvaluate(e, 0), 0);
        EXPECT_EQ(EaseEvaluate(e, 1), 1);
        // Exact results at 0 and 1 could come from special cases, so these two look just beside
        // the ends, where a curve that jumps away from its end value would show.
        EXPECT_NEAR(EaseEvaluate(e, 1e-6f), 0, 0.01f);
        EXPECT_NEAR(EaseEvaluate(e, 1 - 1e-6f), 1, 0.01f);
        float previous = 0;
        float lowest = 0, highest = 1;
        for (int k = 1; k <= 1000; ++k) {
            const float v = EaseEvaluate(e, k / 1000.0f);
            // No jumps: the largest step of any curve at this resolution is well below 0.05.
            EXPECT_LT(std::abs(v - previous), 0.05f) << "at " << k / 1000.0f;
            // Bounce curves fall back between bounces, so they skip the rising check but must
            // still stay within 0 and 1 below.
            if (!Overshoots(e) && !Bounces(e)) {
                EXPECT_GE(v, previous - 1e-6f) << "at " << k / 1000.0f;
            }
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            previous = v;
        }
        if (Overshoots(e)) {
            EXPECT_TRUE(lowest < -0.01f || highest > 1.01f);
        } else {
            EXPECT_TRUE(lowest >= -1e-6f && highest <= 1 + 1e-6f);
        }
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InQuart, 0.5f, 0.0625f},   {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBounce, 0.5f, 0.765625f},
        // Back overshoots by about 10 % with the usual 1.70158.
        {Ease::OutBack, 0.6f, 1.09935f},
    };
    // OutBack at 0.6, with u = 0.6 - 1 = -0.4: 1 + 2.70158 * u^3 + 1.70158 * u^2 = 1 - 0.1729 +
    // 0.2723 = 1.0994.
    for (const auto& c : cases)
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-3f) << EaseName(c.ease) << " at " << c.t;
    // Out curves mirror in curves.
    EXPECT_NEAR(EaseEvaluate(Ease::OutElastic, 0.3f), 1 - EaseEvaluate(Ease::InElastic, 0.7f), 1e-4f);
    // The mirror is Out(t) = 1 - In(1 - t), hence 0.3 against 0.7.
    EXPECT_NEAR(EaseEvaluate(Ease::OutBack, 0.3f), 1 - EaseEvaluate(Ease::InBack, 0.7f), 1e-4f);
    // A larger overshoot goes further.
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.6f, 3, 0), EaseEvaluate(Ease::OutBack, 0.6f));
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i <= static_cast<int>(kLast); ++i) {
        const Ease e = static_cast<Ease>(i);
        ASSERT_EQ(ParseEase(EaseName(e)), e);
    }
    EXPECT_EQ(ParseEase("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    // A name has to match in full: other spelling, an empty string and a trailing character are
    // each refused.
    EXPECT_FALSE(ParseEase("in-out sine"));
    EXPECT_FALSE(ParseEase(""));
    EXPECT_FALSE(ParseEase("OutQuadx"));
}

}  // namespace
