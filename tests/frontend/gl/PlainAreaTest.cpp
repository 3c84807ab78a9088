// The plain middle of an image: where linear filtering reads one colour alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "frontend/gl/TextureCache.h"

namespace {

struct Image {
    int w, h;
    std::vector<std::uint8_t> rgba;
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

/// A `w` × `h` panel of one colour with round corners of `radius` texels, clear outside
/// them, and one texel of half-covered edge along the curve.
Image RoundedPanel(int w, int h, int radius) {
    Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float cx = std::clamp(x + 0.5f, float(radius), float(w - radius));
            const float cy = std::clamp(y + 0.5f, float(radius), float(h - radius));
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const std::uint8_t alpha = d <= radius - 1 ? 255 : d <= radius ? 128 : 0;
            std::uint8_t* p = image.at(x, y);
            p[0] = 200, p[1] = 120, p[2] = 40, p[3] = alpha;
        }
    }
    return image;
}

/// Every pair of texels linear filtering reads anywhere inside `area` (clamped at the
/// image's edge) has the area's colour: checked on a fine grid of texel coordinates.
void ExpectOnlyPlainTexelsAreRead(Image& image, const frontend::PlainArea& area) {
    const std::uint8_t want[4] = {static_cast<std::uint8_t>(std::lround(area.color.r * 255)),
                                  static_cast<std::uint8_t>(std::lround(area.color.g * 255)),
                                  static_cast<std::uint8_t>(std::lround(area.color.b * 255)),
                                  static_cast<std::uint8_t>(std::lround(area.color.a * 255))};
    auto taps = [](float s, int size, int out[2]) {
        const int i = static_cast<int>(std::floor(s - 0.5f));
        out[0] = std::clamp(i, 0, size - 1);
        out[1] = std::clamp(i + 1, 0, size - 1);
    };
    const int steps = 4 * std::max(image.w, image.h);
    for (int j = 0; j <= steps; ++j) {
        const float t = (area.v0 + (area.v1 - area.v0) * j / steps) * image.h;
        int ty[2];
        taps(t, image.h, ty);
        for (int i = 0; i <= steps; ++i) {
            const float s = (area.u0 + (area.u1 - area.u0) * i / steps) * image.w;
            int tx[2];
            taps(s, image.w, tx);
            for (int y : ty)
                for (int x : tx)
                    ASSERT_TRUE(std::equal(want, want + 4, image.at(x, y))) << "texel " << x << "," << y << " read at " << s << "," << t;
        }
    }
}

TEST(PlainArea, ARoundedPanelsMiddleIsFoundAndFilteringThereReadsItsColourAlone) {
    for (auto [w, h, radius] : {std::array{32, 32, 8}, std::array{256, 64, 32}, std::array{15, 40, 5}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << ", radius " << radius);
        Image image = RoundedPanel(w, h, radius);
        const frontend::PlainArea area = frontend::FindPlainArea(image.rgba.data(), w, h);
        ASSERT_FALSE(area.empty());
        EXPECT_NEAR(area.color.r, 200 / 255.0f, 1e-6f);
        EXPECT_NEAR(area.color.a, 1.0f, 1e-6f);
        // Most of the panel: the straight edges' rows and columns reach the side.
        EXPECT_GT((area.u1 - area.u0) * (area.v1 - area.v0), 0.5f);
        EXPECT_GT(area.u0, 0.0f) << "the clear border is not plain";
        ExpectOnlyPlainTexelsAreRead(image, area);
    }
}

TEST(PlainArea, AnImageOfOneColourIsPlainToItsEdgesAndABusyOneNowhere) {
    Image plain{3, 2, {}};
    for (int i = 0; i < 6; ++i) plain.rgba.insert(plain.rgba.end(), {10, 20, 30, 255});
    const frontend::PlainArea whole = frontend::FindPlainArea(plain.rgba.data(), 3, 2);
    EXPECT_EQ(whole.u0, 0.0f);
    EXPECT_EQ(whole.v0, 0.0f);
    EXPECT_EQ(whole.u1, 1.0f);
    EXPECT_EQ(whole.v1, 1.0f);

    Image checks{8, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checks.rgba.insert(checks.rgba.end(), {v, v, v, 255});
        }
    EXPECT_TRUE(frontend::FindPlainArea(checks.rgba.data(), 8, 8).empty());
    EXPECT_TRUE(frontend::FindPlainArea(nullptr, 8, 8).empty());
}

}  // namespace
