// The interface as drawn: images, fills, text, group alpha, clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/RenderFixture.h"

using platform::Color;
using testing_support::Rgba;

namespace {

/// A canvas whose units are the frame's pixels; nothing else in the scene, so the
/// background is black.
class UiRender : public testing_support::RenderFixture {
protected:
    // One canvas unit has to equal one frame pixel, because the tests compare exact pixel counts
    // such as 100 * 40 with rectangles given in canvas units.
    UiRender() {
        canvasNode = &CreateNode("Canvas");
        auto& canvas = canvasNode->AddComponent<platform::Canvas>();
        canvas.referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
    }
    /// A node whose rectangle is [x0, x1) × [y0, y1) in frame pixels.
    platform::Node& Panel(platform::Node& parent, float x0, float y0, float x1, float y1) {
        platform::Node& n = parent.AddChild("Panel");
        auto& rt = platform::RectTransform::Of(n);
        // With the anchors and the pivot all at the lower-left corner, the anchored position is
        // simply the distance from the parent's lower-left corner to this one's.
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta({x1 - x0, y1 - y0});
        glm::vec2 origin(0);
        // Subtracting the parent's corner keeps the arguments in frame pixels at any depth: x0 = 0
        // under a parent that starts at 50 becomes an anchored x of -50. Without a parent
        // rectangle the origin stays at zero.
        if (auto* p = rt.parentRect()) origin = glm::vec2(p->screenRect().x, p->screenRect().y);
        rt.setAnchoredPosition(glm::vec2(x0, y0) - origin);
        return n;
    }
    // A null parent puts the image straight on the canvas. The coordinates are frame pixels either
    // way, since Panel takes the parent's corner off.
    platform::Image& ImageAt(float x0, float y0, float x1, float y1, Color color, platform::Node* parent = nullptr) {
        auto& image = Panel(parent ? *parent : *canvasNode, x0, y0, x1, y1).AddComponent<platform::Image>();
        image.color = color;
        return image;
    }
    // The background is black and sums to 0, so a sum above 60 of 765 counts as drawn while very
    // faint edge pixels do not. Alpha plays no part.
    static bool Lit(Rgba p) { return p.r + p.g + p.b > 60; }

    platform::Node* canvasNode = nullptr;
};

TEST_F(UiRender, PlainImageFillsItsRectangleWithItsColour) {
    ImageAt(50, 60, 150, 100, {0.2f, 0.4f, 1.0f, 1});
    Frame();
    EXPECT_TRUE(Near(Pixel(51, 61), {0.2f, 0.4f, 1.0f}));
    EXPECT_TRUE(Near(Pixel(148, 98), {0.2f, 0.4f, 1.0f}));
    // The count covers the whole frame, so a rectangle one column too wide would give 101 * 40 =
    // 4040 and fail even though both sampled corners match.
    EXPECT_EQ(Count(0, 0, width, height, Lit), 100 * 40);
    EXPECT_EQ(renderer->stats().uiDrawCalls, 1);
}

TEST_F(UiRender, FillsShowOnlyTheirShare) {
    struct Case {
        const char* name;
        platform::Image::FillMethod method;
        int origin;
        float amount;
        // Which quarters of the 100 × 100 image show: lower-left, lower-right, upper-left, upper-right.
        bool ll, lr, ul, ur;
    };
    using M = platform::Image::FillMethod;
    // The number for a side depends on the method: the top is origin 1 for the vertical fill but
    // origin 2 for the radial one. Clockwise from the top, a quarter covers the upper right, and
    // three quarters leave just the upper left dark.
    const Case cases[] = {
        {"vertical half from the bottom", M::Vertical, 0, 0.5f, true, true, false, false},
        {"vertical half from the top", M::Vertical, 1, 0.5f, false, false, true, true},
        {"radial quarter clockwise from the top", M::Radial360, 2, 0.25f, false, false, false, true},
        {"radial three quarters clockwise from the top", M::Radial360, 2, 0.75f, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Image& image = ImageAt(50, 50, 150, 150, Color::white());
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.setFillAmount(c.amount);
        Frame();
        // The image is split at 100, so 75 and 125 are the middles of the quarters, 25 pixels away
        // from any fill edge.
        EXPECT_EQ(Lit(Pixel(75, 75)), c.ll);
        EXPECT_EQ(Lit(Pixel(125, 75)), c.lr);
        EXPECT_EQ(Lit(Pixel(75, 125)), c.ul);
        EXPECT_EQ(Lit(Pixel(125, 125)), c.ur);
        // The image has to go before the next case, or its lit quarters would show through where
        // the next fill must be dark.
        platform::DestroyImmediate(&image.node());
    }
}

TEST_F(UiRender, SpriteIsStretchedOverTheRectangleBottomRowFirst) {
    platform::Sprite sprite;
    // 2 × 2: red, green on the bottom row; blue, white above.
    sprite.SetPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    platform::Image& image = ImageAt(0, 0, 200, 200, Color::white());
    image.sprite = &sprite;
    Frame();
    // Stretched over 200 pixels, the texel centres lie at 50 and 150. Samples at 10 and 190 are
    // outside them, where blending between neighbouring texels does not reach.
    EXPECT_TRUE(Near(Pixel(10, 10), Color::red())) << Pixel(10, 10);
    EXPECT_TRUE(Near(Pixel(190, 10), Color::green())) << Pixel(190, 10);
    EXPECT_TRUE(Near(Pixel(10, 190), {0, 0, 1, 1})) << Pixel(10, 190);
    // The image still points at the same sprite object, so a texture looked up by the sprite alone
    // would go on showing red here. The size changes as well, from 2 × 2 to 1 × 1.
    sprite.SetPixels(1, 1, {0, 255, 255, 255});
    Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), {0, 1, 1, 1})) << "changed pixels are uploaded again";
}

TEST_F(UiRender, ImagesOfOneTextureShareACallUnlessSomethingBetweenOverlapsThem) {
    platform::Sprite green;
    green.SetPixels(1, 1, {0, 255, 0, 255});
    auto sprited = [&](float x0, float y0, float x1, float y1) { ImageAt(x0, y0, x1, y1, Color::white()).sprite = &green; };
    // Two green panels, each with a red mark on it: one call per texture.
    sprited(10, 10, 60, 60);
    ImageAt(30, 30, 50, 50, Color::red());
    sprited(110, 10, 160, 60);
    ImageAt(120, 20, 150, 50, Color::red());
    // A third green panel over the first mark must stay above it: a call of its own.
    sprited(40, 40, 70, 70);
    Frame();
    // The second green panel can join the first one's call because the red mark drawn between
    // them, at 30 to 50, does not touch 110 to 160. That gives both green panels, both red marks,
    // then the third green panel.
    EXPECT_EQ(renderer->stats().uiDrawCalls, 3);
    // The point (45, 45) lies in the first panel, its mark and the third panel, so it proves the
    // drawing order. At (35, 35) the mark is still uncovered, and (65, 65) belongs to the third
    // panel alone.
    const struct {
        int x, y;
        Color color;
    } expected[] = {{15, 15, Color::green()}, {35, 35, Color::red()}, {115, 15, Color::green()},
                    {135, 35, Color::red()},  {45, 45, Color::green()}, {65, 65, Color::green()}};
    for (const auto& e : expected) EXPECT_TRUE(Near(Pixel(e.x, e.y), e.color)) << e.x << "," << e.y << ": " << Pixel(e.x, e.y);
}

TEST_F(UiRender, ALargeSpritesPlainMiddleDrawnUntexturedLooksAsSampledEverywhere) {
    // A 16 × 16 panel with round, soft corners, stretched unevenly over most of the
    // frame, tinted half see-through over a sprite of two colours.
    platform::Sprite panel;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // dx and dy measure how far the texel's centre lies outside the inner square from 4 to
            // 12, and are 0 within it. Texel (0, 0) gives 3.5 and 3.5, so d is about 4.95 and
            // alpha 0; texel (0, 8) gives d = 3.5 and alpha 100; texel (1, 8) gives 2.5 and is
            // opaque.
            const float dx = std::max({4.0f - (x + 0.5f), (x + 0.5f) - 12.0f, 0.0f});
            const float dy = std::max({4.0f - (y + 0.5f), (y + 0.5f) - 12.0f, 0.0f});
            const float d = std::hypot(dx, dy);
            rgba.insert(rgba.end(), {250, 240, 230, static_cast<std::uint8_t>(d < 3 ? 255 : d < 4 ? 100 : 0)});
        }
    panel.SetPixels(16, 16, rgba);
    // Below it a 3 × 3 red and blue checker, plain nowhere.
    platform::Sprite below;
    std::vector<std::uint8_t> checks;
    // Three is odd, so counting straight through the rows alternates the colours both across and
    // upwards.
    for (int i = 0; i < 9; ++i) checks.insert(checks.end(), {std::uint8_t(i % 2 ? 0 : 255), 0, std::uint8_t(i % 2 ? 255 : 0), 255});
    below.SetPixels(3, 3, checks);
    ImageAt(0, 0, 200, 200, Color::white()).sprite = &below;
    // The see-through tint makes seams visible: a pixel covered by both the middle and the border
    // would be blended twice, and one covered by neither would show the bare checker.
    ImageAt(7, 13, 190, 171, {0.2f, 0.6f, 0.9f, 0.7f}).sprite = &panel;

    Frame();
    // A copy is needed because the next Frame() replaces `pixels`, and the draw call count is
    // saved for the same reason.
    const std::vector<std::uint8_t> flat = pixels;
    const int flatCalls = renderer->stats().uiDrawCalls;
    // With the shortcut off, the second frame is fully sampled and serves as the reference for the
    // first.
    renderer->interfaceRenderer().flatPlainAreas = false;
    Frame();
    EXPECT_EQ(flatCalls, renderer->stats().uiDrawCalls + 1) << "the middle is drawn in a call of its own";
    int differing = 0, worst = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int d = std::abs(int(pixels[i]) - int(flat[i]));
        differing += d != 0;
        worst = std::max(worst, d);
    }
    // One step of an 8-bit channel is allowed for rounding, since the two ways of drawing need not
    // compute a colour identically.
    EXPECT_LE(worst, 1) << differing << " channel values differ";
}

TEST_F(UiRender, TextLabelDrawsGlyphsInsideItsRectangleOnly) {
    platform::Node& n = Panel(*canvasNode, 20, 80, 180, 120);
    auto& label = n.AddComponent<platform::Text>();
    label.text = "Level 12";
    label.fontSize = 30;
    label.color = Color::white();
    Frame();
    const int inside = Count(20, 80, 180, 120, Lit);
    const int outside = Count(0, 0, width, height, Lit) - inside;
    EXPECT_GT(inside, 300) << "glyph pixels";
    EXPECT_LT(inside, 160 * 40 / 2) << "glyphs, not a filled box";
    EXPECT_EQ(outside, 0);
    // Centred: about as much ink left of the middle as right of it.
    const int left = Count(20, 80, 100, 120, Lit), right = Count(100, 80, 180, 120, Lit);
    // The letters differ in how much ink they carry, so the halves need to agree only to within a
    // quarter of the total.
    EXPECT_NEAR(left, right, inside / 4);

    label.text = "";
    Frame();
    EXPECT_EQ(Count(0, 0, width, height, Lit), 0);
}

TEST_F(UiRender, LongTextWrapsAtSpacesInsideItsWidthUnlessWrappingIsOff) {
    platform::Node& n = Panel(*canvasNode, 40, 0, 160, 200);
    auto& label = n.AddComponent<platform::Text>();
    label.text = "one two three four five six";
    label.fontSize = 20;
    // Lines of text: bands of rows with ink, separated by rows without.
    auto lines = [&] {
        // A band is counted where a row with ink follows a row without: empty, ink, ink, empty,
        // ink gives 2. This relies on the glyphs of one line leaving no empty row between them.
        int bands = 0;
        bool before = false;
        for (int y = 0; y < height; ++y) {
            const bool ink = Count(0, y, width, y + 1, Lit) > 0;
            bands += ink && !before ? 1 : 0;
            before = ink;
        }
        return bands;
    };
    Frame();
    EXPECT_EQ(lines(), 2);
    // These are the strips left and right of the panel, which spans 40 to 160.
    EXPECT_EQ(Count(0, 0, 40, 200, Lit) + Count(160, 0, 200, 200, Lit), 0);
    label.wrap = false;
    Frame();
    EXPECT_EQ(lines(), 1);
    EXPECT_GT(Count(0, 0, 40, 200, Lit), 0) << "an unwrapped line overflows its rectangle";
}

TEST_F(UiRender, CanvasGroupAlphaFadesEverythingBelowIt) {
    platform::Node& group = Panel(*canvasNode, 0, 0, 200, 200);
    group.AddComponent<platform::CanvasGroup>().alpha = 0.5f;
    ImageAt(50, 50, 150, 150, Color::white(), &group);
    Frame();
    const Rgba p = Pixel(100, 100);
    // White at half alpha over black is 255 * 0.5 = 127.5. The group node has no image of its own,
    // so the fade must have come down to the child.
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(p.a, 255) << "the frame stays opaque";
}

TEST_F(UiRender, RectMaskClipsItsChildrenToItsRectangle) {
    platform::Node& mask = Panel(*canvasNode, 50, 50, 150, 150);
    mask.AddComponent<platform::RectMask>();
    // The child covers far more than the mask and the mask draws nothing itself, so the lit pixels
    // are exactly the part of the child that the mask lets through.
    ImageAt(0, 0, 200, 200, Color::white(), &mask);
    Frame();
    EXPECT_EQ(Count(0, 0, width, height, Lit), 100 * 100);
    // The left edge is half-open: column 50 is the first one shown and column 49 the last one cut.
    EXPECT_TRUE(Lit(Pixel(50, 50)));
    EXPECT_FALSE(Lit(Pixel(49, 100)));
}

TEST_F(UiRender, InterfaceIsDrawnOverTheScene) {
    TopCamera();
    SunFromAbove();
    Box({0, 0, 0}, MakeMaterial({0, 1, 0, 1}));
    ImageAt(90, 90, 110, 110, {1, 0, 0, 1});
    Frame();
    EXPECT_TRUE(Near(Pixel(100, 100), Color::red()));
    // This point is on the box but outside the image, which shows that the interface leaves the
    // rest of the scene in place.
    EXPECT_TRUE(Near(Pixel(85, 85), Color::green()));
}

}  // namespace

TEST_F(UiRender, AtALowerSceneResolutionTheSceneIsStretchedAndTheInterfaceStaysSharp) {
    TopCamera();
    SunFromAbove();
    Box({0, 0, 0}, MakeMaterial({0, 1, 0, 1}));
    ImageAt(90, 90, 110, 110, {1, 0, 0, 1});
    // Picks pixels partway between the green box and the black background. The limit on red keeps
    // the interface square out of the count.
    auto blended = [](Rgba p) { return p.g > 20 && p.g < 200 && p.r < 60; };
    Frame();
    // The full-resolution frame may have some blended edge pixels too, so they are counted first
    // as the baseline.
    const int sharpEdges = Count(0, 0, width, height, blended);
    // At a quarter of the scale, one scene pixel is spread over about 4 × 4 frame pixels, which
    // widens the box's edges.
    renderer->SetSceneScale(0.25f);
    Frame();
    EXPECT_EQ(renderer->target().width(), width) << "the frame keeps the surface's size";
    EXPECT_TRUE(Near(Pixel(85, 85), Color::green())) << "the scene is still there";
    EXPECT_GT(Count(0, 0, width, height, blended), sharpEdges + 20) << "a stretched scene has soft edges";
    // The interface is drawn after the stretch, at full resolution: exactly its square.
    auto red = [](Rgba p) { return p.r > 240 && p.g < 15; };
    // An exact count fails if the square is softened or resized along with the scene, and the two
    // samples below pin its left edge to column 90.
    EXPECT_EQ(Count(0, 0, width, height, red), 20 * 20);
    EXPECT_TRUE(red(Pixel(90, 90)));
    EXPECT_FALSE(red(Pixel(89, 100)));
}
