/*
 * Checks the polygon an image is filled with by measuring its area and testing points against it,
 * rather than by comparing vertices. The shapes are in unit coordinates with (0, 0) at the bottom
 * left, so the area equals the share of the image shown. The last test covers sizing an image from
 * its sprite instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Image.h"
#include "support/UiFixture.h"

using namespace platform;

namespace {

// Shoelace formula: the cross products of neighbouring corners add up to twice the area, and the
// modulo closes the ring. The unit square gives 2 * 0.5 = 1; an empty polygon gives 0.
float Area(const std::vector<glm::vec2>& poly) {
    float twice = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;  // positive for counter-clockwise
}

// Points on an edge count as inside through the tolerance. An empty polygon has no edge to fail,
// so it returns true, and emptiness has to be checked separately.
bool Inside(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    // Convex fan or rectangle, counter-clockwise: inside when left of every edge.
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-6f) return false;
    }
    return true;
}

using ImageFillTest = testing_support::UiFixture;

TEST_F(ImageFillTest, RadialFillSweepsFromItsOriginAndCoversItsShare) {
    auto& image = Widget(*canvasNode, "timer", {0, 0}, {100, 100}).node().AddComponent<Image>();
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = static_cast<int>(Image::Origin360::Bottom);
    // At multiples of 45 degrees the swept share of a square equals the fill amount.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 1.0f}) {
        // An eighth is the triangle between the centre, the middle of the bottom edge and a
        // corner: 0.5 * 0.5 / 2 = 0.125.
        image.setFillAmount(amount);
        EXPECT_NEAR(Area(image.FillShape()), amount, 1e-5f) << amount;
    }
    image.setFillAmount(0.25f);
    EXPECT_TRUE(Inside(image.FillShape(), {0.1f, 0.1f})) << "clockwise from the bottom runs through the left";
    EXPECT_FALSE(Inside(image.FillShape(), {0.9f, 0.1f}));
    image.fillClockwise = false;
    // Area is signed, so this also requires the corners to stay counter-clockwise when the sweep
    // is reversed.
    EXPECT_NEAR(Area(image.FillShape()), 0.25f, 1e-5f);
    EXPECT_TRUE(Inside(image.FillShape(), {0.9f, 0.1f}));
    image.fillOrigin = static_cast<int>(Image::Origin360::Top);
    EXPECT_TRUE(Inside(image.FillShape(), {0.1f, 0.9f}));

    image.setFillAmount(0);
    EXPECT_TRUE(image.FillShape().empty());
}

TEST_F(ImageFillTest, VerticalFillShowsTheShareFromItsOriginAndAmountsAreClamped) {
    auto& image = Widget(*canvasNode, "bar", {0, 0}, {100, 100}).node().AddComponent<Image>();
    EXPECT_NEAR(Area(image.FillShape()), 1, 1e-6f) << "no fill method: the whole rectangle";
    image.fillMethod = Image::FillMethod::Vertical;
    image.setFillAmount(0.3f);
    EXPECT_NEAR(Area(image.FillShape()), 0.3f, 1e-6f);
    EXPECT_TRUE(Inside(image.FillShape(), {0.5f, 0.1f}));
    image.fillOrigin = static_cast<int>(Image::OriginVertical::Top);
    // Filled from the top, 0.3 covers heights 0.7 to 1.
    EXPECT_TRUE(Inside(image.FillShape(), {0.5f, 0.9f}));
    EXPECT_FALSE(Inside(image.FillShape(), {0.5f, 0.1f}));

    image.setFillAmount(1.7f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-0.2f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

TEST_F(ImageFillTest, NativeSizeTakesTheSpritePixels) {
    Sprite hand;
    hand.Fill(64, 32, Color::white());
    hand.pivot = {16, 8};
    auto& image = Widget(*canvasNode, "hand", {0, 0}, {10, 10}).node().AddComponent<Image>();
    image.sprite = Ref<Sprite>(&hand);
    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform()->rect().size(), glm::vec2(64, 32));
    // The pivot is given in pixels: 16 / 64 and 8 / 32 are both 0.25.
    EXPECT_EQ(hand.normalizedPivot(), glm::vec2(0.25f, 0.25f));
}

}  // namespace
