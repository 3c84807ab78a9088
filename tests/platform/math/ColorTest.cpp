/*
 * Checks the conversion between hue, saturation, value and red, green, blue in both directions,
 * and the blending of colours. Hue runs from 0 to 1 around the colour circle instead of in
 * degrees.
 */
#include <gtest/gtest.h>

#include "platform/math/Color.h"

using namespace platform;

namespace {

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << "r";
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << "g";
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << "b";
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << "a";
}

TEST(ColorHsv, HueSaturationValueToRgb) {
    // The largest channel equals the value and the smallest is value * (1 - saturation). For 0.5,
    // 0.5, 0.8 that makes green and blue 0.8 and red 0.4.
    const struct {
        float h, s, v;
        Color rgb;
    } cases[] = {
        {0, 1, 1, {1, 0, 0}},
        {1.0f / 3, 1, 1, {0, 1, 0}},
        {2.0f / 3, 1, 1, {0, 0, 1}},
        {1.0f / 6, 1, 1, {1, 1, 0}},
        {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f}},
        {0.9f, 0, 0.3f, {0.3f, 0.3f, 0.3f}},
        {1, 1, 1, {1, 0, 0}},           // the hue wraps
        {0, 1, 1.5f, {1.5f, 0, 0}},     // the value is not clamped: brighter than full
        {0.5f, 0.5f, 2, {1, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsv " << c.h << ", " << c.s << ", " << c.v);
        ExpectColor(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
    }
}

TEST(ColorHsv, RgbToHsvInvertsIt) {
    // Hue stops short of 1, which would read back as 0, and neither saturation nor value is 0,
    // where the hue would be lost.
    for (float h : {0.0f, 0.1f, 0.3f, 0.55f, 0.8f, 0.95f})
        for (float s : {0.2f, 1.0f})
            for (float v : {0.4f, 1.0f}) {
                float h2, s2, v2;
                Color::RGBToHSV(Color::HSVToRGB(h, s, v), h2, s2, v2);
                EXPECT_NEAR(h2, h, 1e-5f);
                EXPECT_NEAR(s2, s, 1e-5f);
                EXPECT_NEAR(v2, v, 1e-5f);
            }
    // A grey has no hue or saturation to recover, so both must come back as exactly 0.
    float h, s, v;
    Color::RGBToHSV({0.5f, 0.5f, 0.5f}, h, s, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0.5f);
}

TEST(ColorLerp, ClampsTAndBlendsAlpha) {
    ExpectColor(Color::Lerp(Color::black(), Color::white(), 0.25f), {0.25f, 0.25f, 0.25f, 1});
    // A t of 3 counts as 1, so the blend ends at the target.
    ExpectColor(Color::Lerp(Color::clear(), Color::red(), 3), Color::red());
    ExpectColor(Color::Lerp(Color::clear(), Color::red(), 0.5f), {0.5f, 0, 0, 0.5f});
}

}  // namespace
