#include "UiPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/content/ContentWriter.h"
#include "platform/core/AtomicFile.h"
#include "platform/services/PngWriter.h"
#include "platform/ui/Sprite.h"

namespace {

using platform::Color;

// Clamping first keeps the cast in range; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// Fills a picture from a coverage function of the pixel centre (0 outside, 1 inside).
template <class Shade>
UiPictures::Picture Draw(const std::string& name, int w, int h, Shade shade) {
    UiPictures::Picture p{name, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampling at pixel centres keeps shapes symmetrical: in a 64-pixel row the first and
            // last samples, 0.5 and 63.5, are equally far from the middle at 32.
            const Color c = shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            p.rgba[i] = Byte(c.r);
            p.rgba[i + 1] = Byte(c.g);
            p.rgba[i + 2] = Byte(c.b);
            p.rgba[i + 3] = Byte(c.a);
        }
    return p;
}

/// Signed distance from a rounded rectangle spanning [0, size]², negative inside.
float RoundedDistance(float x, float y, float size, float radius) {
    // The picture is folded onto one quarter around its middle, and qx, qy are measured from the
    // centre of that quarter's corner arc. With size 64 and radius 16, the middle gives -16, -16
    // and a result of -32; the corner (0, 0) gives 16, 16 and about 6.6, so it is left clear. The
    // radius must not exceed half the size.
    const float half = size * 0.5f;
    const float qx = std::abs(x - half) - (half - radius);
    const float qy = std::abs(y - half) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

/// Coverage of a pixel whose centre lies `distance` from an edge (negative inside).
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Multiplies the alpha instead of replacing it, so a translucent colour stays translucent inside
// the shape.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

}  // namespace

UiPictures::Picture UiPictures::Rounded(const std::string& name, int size, float radius, Color color) {
    const float s = static_cast<float>(size);
    return Draw(name, size, size,
                [&](float x, float y) { return WithAlpha(color, Coverage(RoundedDistance(x, y, s, radius))); });
}

UiPictures::Picture UiPictures::Frame(const std::string& name, int size, float radius, float thickness, Color color) {
    const float s = static_cast<float>(size);
    return Draw(name, size, size, [&](float x, float y) {
        const float d = RoundedDistance(x, y, s, radius);
        // Adding the thickness gives the distance to the inner edge, whose coverage is cut out of
        // the outer shape. At thickness 4, d = -2 gives 1 * (1 - 0) = 1, on the border, and d =
        // -10 gives 1 * (1 - 1) = 0, in the clear inside.
        return WithAlpha(color, Coverage(d) * (1.0f - Coverage(d + thickness)));
    });
}

UiPictures::Picture UiPictures::Pill(const std::string& name, int width, int height, Color color) {
    // The width must be at least the height, or the clamp below gets a lower bound above its upper
    // one. At 128 × 64 the end centres lie at x = 32 and x = 96.
    const float w = static_cast<float>(width), h = static_cast<float>(height), r = h * 0.5f;
    return Draw(name, width, height, [&](float x, float y) {
        // Distance to the segment between the two end centres, less the radius.
        const float along = std::clamp(x, r, w - r);
        // The extra half pixel moves the whole fade inside the shape: alpha is 0 on the edge and
        // full one pixel in, so the outermost row along a straight side gets half alpha.
        return WithAlpha(color, Coverage(std::hypot(x - along, y - r) - r + 0.5f));
    });
}

UiPictures::Picture UiPictures::Disc(const std::string& name, int size, Color color) {
    const float r = static_cast<float>(size) * 0.5f;
    // Uses the same inward half-pixel fade as Pill, so the rim fades out before the picture's
    // border.
    return Draw(name, size, size,
                [&](float x, float y) { return WithAlpha(color, Coverage(std::hypot(x - r, y - r) - r + 0.5f)); });
}

UiPictures::Picture UiPictures::Coin(const std::string& name, int size) {
    const float r = static_cast<float>(size) * 0.5f;
    const Color rim{0.80f, 0.52f, 0.05f, 1}, face{1.0f, 0.80f, 0.15f, 1}, shine{1.0f, 0.93f, 0.55f, 1};
    return Draw(name, size, size, [&](float x, float y) {
        const float d = std::hypot(x - r, y - r);
        // Face and rim meet in a hard step; only the outer edge is softened. The shine's centre
        // lies about 0.28r from the middle and its radius is 0.35r, so it reaches about 0.63r and
        // stays within the face.
        Color c = d < r * 0.72f ? face : rim;
        // A light crescent towards the upper left (rows run from the top).
        if (d < r * 0.72f && std::hypot(x - r * 0.8f, y - r * 0.8f) < r * 0.35f) c = shine;
        return WithAlpha(c, Coverage(d - r + 0.5f));
    });
}

UiPictures::Picture UiPictures::Arrow(const std::string& name, int size, Color color) {
    const float s = static_cast<float>(size);
    return Draw(name, size, size, [&](float x, float y) {
        // Tip at the top centre, base along the bottom; rows run from the top.
        const float across = std::abs(x - s * 0.5f) / (s * 0.5f);
        const float down = y / s;
        // The allowed half-width grows evenly from 0 at the top to the full half at the bottom.
        // For size 64 at y = 16.5, down is about 0.26: x = 39.5 (across 0.23) is painted and x =
        // 40.5 (0.27) is not. Alpha is all or nothing here, with no soft edge.
        return WithAlpha(color, across <= down ? 1.0f : 0.0f);
    });
}

namespace {

/// Signed distance from the segment a-b widened by `radius`, negative inside.
float CapsuleDistance(float x, float y, float ax, float ay, float bx, float by, float radius) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Projects the point onto the segment and clamps to its ends, which makes the caps round. The
    // two ends must differ, since the divisor is the squared length.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - radius;
}

}  // namespace

UiPictures::Picture UiPictures::Star(const std::string& name, int size, Color color) {
    // The star's outline as ten points, outer and inner by turns, from the top one;
    // a pixel is inside when a ray from it crosses the outline an odd number of times,
    // its coverage softened by its distance from the nearest edge.
    const float s = static_cast<float>(size);
    const float cx = s * 0.5f, cy = s * 0.53f, outer = s * 0.48f, inner = outer * 0.45f;
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 5.0f;
        const float r = i % 2 == 0 ? outer : inner;
        px[i] = cx + r * std::sin(angle);
        py[i] = cy - r * std::cos(angle);  // rows run from the top
    }
    return Draw(name, size, size, [&](float x, float y) {
        bool inside = false;
        float nearest = 1e9f;
        for (int i = 0, j = 9; i < 10; j = i++) {
            if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
                inside = !inside;
            nearest = std::min(nearest, CapsuleDistance(x, y, px[i], py[i], px[j], py[j], 0));
        }
        return WithAlpha(color, Coverage(inside ? -nearest : nearest));
    });
}

UiPictures::Picture UiPictures::Hand(const std::string& name) {
    constexpr int w = 128, h = 160;
    constexpr float outline = 5;
    const Color glove{1, 1, 1, 1}, ink{0.10f, 0.10f, 0.16f, 1};
    Picture p = Draw(name, w, h, [&](float x, float y) {
        // Rows run from the top: the finger points up from a fist with its thumb out.
        float d = CapsuleDistance(x, y, 52, 16, 52, 84, 14);                   // index finger
        // Taking the smallest distance joins the parts into one silhouette, so the outline follows
        // the whole hand and not each finger.
        d = std::min(d, CapsuleDistance(x, y, 58, 112, 86, 112, 30));          // palm
        for (float row : {86.0f, 106.0f, 126.0f})                               // folded fingers
            d = std::min(d, CapsuleDistance(x, y, 70, row, 100, row, 12));
        d = std::min(d, CapsuleDistance(x, y, 36, 116, 20, 94, 12));           // thumb
        // The creases between the folded fingers, drawn as thin ink lines.
        float crease = 1e9f;
        // The rows 96 and 116 lie midway between the finger rows 86, 106 and 126.
        for (float row : {96.0f, 116.0f}) crease = std::min(crease, std::abs(CapsuleDistance(x, y, 74, row, 104, row, 0)));
        const float inside = Coverage(d);
        // Measures coverage of the silhouette shrunk by the outline width: 0 in the ink border, 1
        // in the glove.
        const float ring = Coverage(d + outline);
        Color c = ring > 0.5f && crease > 2.0f ? glove : ink;
        // Blends the one-pixel band where ink meets glove, overriding the choice above, creases
        // included. At d = -5.2 ring is 0.7, so red is 0.7 * 1 + 0.3 * 0.10 = 0.73.
        if (ring > 0 && ring < 1) c = {glove.r * ring + ink.r * (1 - ring), glove.g * ring + ink.g * (1 - ring),
                                       glove.b * ring + ink.b * (1 - ring), 1};
        return WithAlpha(c, inside);
    });
    // The fingertip, in pixels from the lower-left.
    p.pivotX = 52;
    // The finger's capsule starts at y = 16 with radius 14, so its tip is 2 pixels below the top,
    // or 158 from the bottom. Moving or resizing that capsule means changing this pivot too.
    p.pivotY = static_cast<float>(h) - 2;
    return p;
}

bool UiPictures::Write(const std::string& contentFolder, const std::vector<Picture>& pictures,
                       const platform::TypeRegistry& registry, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(contentFolder) / "ui";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const Picture& p : pictures) {
        if (!platform::PngWriter::Write(folder / (p.name + ".png"), p.width, p.height, p.rgba)) {
            error = "ui/" + p.name + ".png: cannot write the file";
            return false;
        }
        platform::Sprite sprite;
        sprite.width = p.width;
        sprite.height = p.height;
        sprite.file = "ui/" + p.name + ".png";
        sprite.pivot = {p.pivotX >= 0 ? p.pivotX : static_cast<float>(p.width) * 0.5f,
                        p.pivotY >= 0 ? p.pivotY : static_cast<float>(p.height) * 0.5f};
        const std::string text = platform::ContentWriter::Write(sprite, registry, error);
        if (text.empty()) return false;
        if (!platform::AtomicFile::Write(folder / (p.name + ".json"), text, error)) return false;
    }
    return true;
}
