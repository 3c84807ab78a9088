/*
 * Checks where rect transforms end up on the screen for given anchors, pivots, sizes and screen
 * sizes. Expected numbers are mostly written as sums from the 1080 x 1920 reference, at which one
 * canvas unit is one pixel. Rects are measured from their lower left corner with y pointing up.
 * Tests that resize the screen read the same nodes again, so positions have to follow from the
 * anchored values and not from old pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/UiFixture.h"

using namespace platform;

namespace {

using LayoutTest = testing_support::UiFixture;

constexpr float kEps = 1e-3f;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, kEps);
    EXPECT_NEAR(r.y, y, kEps);
    EXPECT_NEAR(r.width, w, kEps);
    EXPECT_NEAR(r.height, h, kEps);
}

// The scale is (w / 1080)^(1 - match) * (h / 1920)^match. For 2160 x 960 at 0.5 the ratios 2 and
// 0.5 cancel to 1, where a plain average would give 1.25; 1280 x 720 gives sqrt(1.1852 * 0.375) =
// 0.6667.
TEST_F(LayoutTest, CanvasScaleBlendsTheWidthAndHeightRatiosInLogSpace) {
    struct Case {
        int w, h;
        float match, scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1.0f},  {540, 960, 0.5f, 0.5f},   {2160, 1920, 0.0f, 2.0f},
        {2160, 1920, 1.0f, 1.0f},  {2160, 960, 0.5f, 1.0f},  {1280, 720, 0.5f, 0.6667f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h << " match " << c.match;
        // Whatever the scale, the root rect must cover the screen exactly in pixels.
        const Rect r = canvasNode->GetComponent<RectTransform>()->screenRect();
        ExpectRect(r, 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
    }
}

TEST_F(LayoutTest, AnchoredNodeKeepsItsCornerAtTwoScreenSizes) {
    // A panel stretched over the canvas with a 40-unit margin, and a badge pinned
    // to its top-right corner 20 units in and 30 down.
    Node& panelNode = canvasNode->AddChild("panel");
    auto& panel = RectTransform::Of(panelNode);
    panel.setAnchors({0, 0}, {1, 1});
    // With stretched anchors the size delta is added to the parent's size: 1080 - 80 = 1000 and
    // 1920 - 80 = 1840.
    panel.setSizeDelta({-80, -80});
    panel.setAnchoredPosition({0, 0});
    Node& badgeNode = panelNode.AddChild("badge");
    auto& badge = RectTransform::Of(badgeNode);
    badge.setAnchors({1, 1}, {1, 1});
    badge.setPivot({1, 1});
    badge.setSizeDelta({200, 100});
    badge.setAnchoredPosition({-20, -30});

    ExpectRect(panel.screenRect(), 40, 40, 1000, 1840);
    ExpectRect(badge.screenRect(), 1080 - 40 - 20 - 200, 1920 - 40 - 30 - 100, 200, 100);

    Screen::SetSize(540, 960);  // half the reference: everything halves
    ExpectRect(panel.screenRect(), 20, 20, 500, 920);
    ExpectRect(badge.screenRect(), 540 - 30 - 100, 960 - 35 - 50, 100, 50);
    EXPECT_NEAR(badge.anchoredPosition().x, -20, kEps) << "the layout, not the pixel position, is kept";

    Screen::SetSize(1440, 1920);  // wider: scale sqrt(4/3), the canvas gains width
    // The width ratio is 4/3 and the height ratio 1, which blend evenly to sqrt(4/3); the insets
    // 60 = 40 + 20 and 70 = 40 + 30 grow by it.
    const float s = std::sqrt(1440.0f / 1080.0f);
    const Rect r = badge.screenRect();
    EXPECT_NEAR(r.x + r.width, 1440 - 60 * s, kEps);
    EXPECT_NEAR(r.y + r.height, 1920 - 70 * s, kEps);
    EXPECT_NEAR(r.width, 200 * s, kEps);
}

TEST_F(LayoutTest, ScreenPositionSetDirectlyBecomesTheAnchoredPosition) {
    auto& parent = Widget(*canvasNode, "parent", {100, 200}, {400, 400});
    auto& hand = Widget(parent.node(), "hand", {0, 0}, {50, 50});

    hand.setPosition({700, 1300, 0});
    EXPECT_NEAR(hand.position().x, 700, kEps);
    EXPECT_NEAR(hand.position().y, 1300, kEps);
    // Screen (700, 1300) is canvas (160, 340) from the centre, the parent sits at (100, 200).
    EXPECT_NEAR(hand.anchoredPosition().x, 60, kEps);
    EXPECT_NEAR(hand.anchoredPosition().y, 140, kEps);

    // A move of the node itself (a position tween) reads back the same way.
    hand.node().setPosition({640, 1060, 0});
    EXPECT_NEAR(hand.anchoredPosition().x, 0, kEps);
    EXPECT_NEAR(hand.anchoredPosition().y, -100, kEps);

    Screen::SetSize(540, 960);
    // Half of the canvas offset (100 + 0, 200 - 100) is (50, 50), added to the new screen centre
    // (270, 480).
    EXPECT_NEAR(hand.position().x, 270 + 50, kEps) << "after a resize the node follows its layout";
    EXPECT_NEAR(hand.position().y, 480 + 50, kEps);
}

TEST_F(LayoutTest, ChangingAnchorsOrPivotKeepsAnchoredPositionAndSize) {
    auto& parent = Widget(*canvasNode, "parent", {0, 0}, {400, 200});
    auto& child = Widget(parent.node(), "child", {10, 20}, {100, 50});
    child.setAnchors({0, 0}, {0, 0});
    EXPECT_EQ(child.anchoredPosition(), glm::vec2(10, 20));
    // The same (10, 20) now counts from the parent's lower left corner at (340, 860), and half the
    // child's size leads from its centre pivot to its own corner.
    ExpectRect(child.screenRect(), 540 - 200 + 10 - 50, 960 - 100 + 20 - 25, 100, 50);
    child.setPivot({0, 0});
    ExpectRect(child.screenRect(), 540 - 200 + 10, 960 - 100 + 20, 100, 50);

    // Stretched horizontally: a width set with the anchors changes the size delta.
    child.setAnchors({0, 0}, {1, 0});
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    // Width is the parent's width plus the delta: 300 = 400 - 100, and 600 - 100 = 500 once the
    // parent grows.
    EXPECT_NEAR(child.sizeDelta().x, -100, kEps);
    EXPECT_NEAR(child.rect().width, 300, kEps);
    parent.setSizeDelta({600, 200});
    EXPECT_NEAR(child.rect().width, 500, kEps) << "a stretched child follows its parent's width";
}

}  // namespace
