/*
 * Paints the curve into an RGBA buffer in memory, which Write then hands to the PNG writer, so
 * Draw has to run first. Draw loads the font, settles the scales and paints from back to front;
 * there are no layers, so whatever comes later covers what lies under it. Dots, lines and glyphs
 * all end up in Fill, the one place that clips and blends. X and Y turn a level index and a share
 * into pixels from the margins, and since Draw may move the top margin, it does that before
 * anything is placed.
 */
#include "CurvePlot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "frontend/gl/FontAtlas.h"
#include "platform/services/PngWriter.h"

namespace {

// A range of shares from 0 to 1; the label picks its colour through ColourOf.
struct Band {
    double low, high;
    const char* label;
};

}  // namespace

// Every byte at 255 gives opaque white, and Fill leaves the fourth byte alone, so the picture
// stays opaque. The product is worked out in int before the cast: 8192 x 8192 x 4 is 268435456,
// which still fits.
CurvePlot::CurvePlot(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h * 4), 255) {}

// Colours are 0xRRGGBB, the order Fill unpacks. The match is exact, and an unknown label gets grey
// instead of an error.
std::uint32_t CurvePlot::ColourOf(const std::string& difficulty) {
    if (difficulty == "SUPER_EASY") return 0x4FC3F7;
    if (difficulty == "EASY") return 0x43A047;
    if (difficulty == "MEDIUM") return 0xFB8C00;
    if (difficulty == "HARD") return 0xD32F2F;
    return 0x757575;
}

// Covers x0 up to but not including x1, and the same for y. Clamping lets callers pass shapes that
// hang over the edge; a rectangle wholly outside becomes empty.
void CurvePlot::Fill(int x0, int y0, int x1, int y1, std::uint32_t rgb, float alpha) {
    x0 = std::clamp(x0, 0, width), x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height), y1 = std::clamp(y1, 0, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
            for (int c = 0; c < 3; ++c) {
                // Shifts of 16, 8 and 0 pick red, green and blue: 0xFB8C00 gives 251, 140 and 0.
                const float colour = static_cast<float>((rgb >> (16 - 8 * c)) & 0xFF);
                // Moves the channel towards the colour by alpha, which must lie in 0 to 1 to stay
                // within a byte. A channel of 47 at 0.08 over white gives 255 - 16.64, rounded to
                // 238.
                p[c] = static_cast<std::uint8_t>(std::lround(p[c] + (colour - p[c]) * alpha));
            }
        }
}

void CurvePlot::Dot(float cx, float cy, float radius, std::uint32_t rgb) {
    // Four samples a pixel along each axis: smooth edges without a rasteriser.
    const int x0 = static_cast<int>(cx - radius - 1), x1 = static_cast<int>(cx + radius + 2);
    // The spare pixels make up for truncation and the exclusive end. With a centre of 100 and a
    // radius of 5.5 the loop visits 93 to 106, while the disc spans 94.5 to 105.5.
    const int y0 = static_cast<int>(cy - radius - 1), y1 = static_cast<int>(cy + radius + 2);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, measured from the dot's
                    // centre.
                    const float dx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4 - cx;
                    const float dy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4 - cy;
                    inside += dx * dx + dy * dy <= radius * radius;
                }
            // The share of the 16 samples inside becomes the alpha, so 8 hits blend half and half.
            // Each pixel is filled once, or its edge would blend twice.
            if (inside > 0) Fill(x, y, x + 1, y + 1, rgb, static_cast<float>(inside) / 16);
        }
}

// Adds up the same scaled advances that Text steps by, so centred and right-aligned labels land
// where they were measured. Gives 0 without a usable font.
float CurvePlot::TextWidth(float size, const std::string& text) const {
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), 0)) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&info, size);
    float w = 0;
    for (unsigned char ch : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, ch, &advance, &bearing);
        w += static_cast<float>(advance) * scale;
    }
    return w;
}

void CurvePlot::Text(float x, float baseline, float size, const std::string& text, std::uint32_t rgb, bool centred) {
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), 0)) return;
    const float scale = stbtt_ScaleForPixelHeight(&info, size);
    // Shifts the start by half the width, so the x passed in becomes the middle.
    if (centred) x -= TextWidth(size, text) / 2;
    for (unsigned char ch : text) {
        int w = 0, h = 0, ox = 0, oy = 0;
        // ox and oy lead from the pen on the baseline to the bitmap's top left corner. A space has
        // a bitmap of no size, so the loops below skip it.
        unsigned char* glyph = stbtt_GetCodepointBitmap(&info, 0, scale, ch, &w, &h, &ox, &oy);
        for (int gy = 0; gy < h; ++gy)
            for (int gx = 0; gx < w; ++gx)
                if (const unsigned char a = glyph[gy * w + gx]) {
                    const int px = static_cast<int>(std::lround(x)) + ox + gx;
                    const int py = static_cast<int>(std::lround(baseline)) + oy + gy;
                    Fill(px, py, px + 1, py + 1, rgb, static_cast<float>(a) / 255);
                }
        stbtt_FreeBitmap(glyph, nullptr);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, ch, &advance, &bearing);
        // The pen keeps its fraction and is rounded only when pixels are placed, so rounding
        // errors don't add up along the text.
        x += static_cast<float>(advance) * scale;
    }
}

// Keeps 10 pixels free at both ends: at width 1600, the first index lands on 100 and the last on
// 1550. The span is at least 1, so a single level doesn't divide by zero.
float CurvePlot::X(double index, int count) const {
    const double span = std::max(1, count - 1);
    return static_cast<float>(left + 10 + (width - left - right - 20) * index / span);
}

// Pixel rows grow downwards, hence 1 - share: at height 800 with top 86, a share of 0 gives 730
// and 1 gives 86.
float CurvePlot::Y(double share) const { return static_cast<float>(top + (height - top - bottom) * (1 - share)); }

void CurvePlot::Line(float x0, float y0, float x1, float y1, std::uint32_t rgb, int thickness) {
    // One stamp per pixel of the longer axis leaves no gaps. The stamps overlap, so they are drawn
    // opaque; a translucent line would come out uneven.
    const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
    for (int s = 0; s <= steps; ++s) {
        const float t = steps > 0 ? static_cast<float>(s) / static_cast<float>(steps) : 0;
        const int x = static_cast<int>(x0 + (x1 - x0) * t), y = static_cast<int>(y0 + (y1 - y0) * t);
        Fill(x - thickness / 2, y - thickness / 2, x - thickness / 2 + thickness, y - thickness / 2 + thickness, rgb);
    }
}

bool CurvePlot::Draw(const std::vector<CurvePoint>& points, const std::vector<std::string>& models,
                     std::string& error, const std::vector<PlayerShare>& players) {
    const std::filesystem::path fontFile = frontend::FontAtlas::FindDefaultFont(false);
    std::ifstream in(fontFile, std::ios::binary);
    if (fontFile.empty() || !in) {
        error = "no font found (DejaVu Sans, Debian's fonts-dejavu-core)";
        return false;
    }
    font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The players' key takes a line of its own under the title (and the models' key).
    if (!players.empty()) top = models.empty() ? 100 : 124;
    // Counts from the highest index, not the number of points: indices 0, 1 and 4 give 5. This
    // relies on points being in rising order, which ReadTable enforces; players may come in any
    // order.
    int count = points.empty() ? 1 : points.back().index + 1;
    for (const PlayerShare& p : players) count = std::max(count, p.index + 1);
    const std::uint32_t ink = 0x212121, grid = 0xE0E0E0;

    // The bands the labels are tuned to, faintly behind the dots.
    const Band bands[] = {{0.15, 0.40, "MEDIUM"}, {0.0, 0.10, "HARD"}};
    for (const Band& band : bands)
        Fill(left, static_cast<int>(Y(band.high)), width - right, static_cast<int>(Y(band.low)) + 1,
             ColourOf(band.label), 0.08f);
    for (int p = 0; p <= 100; p += 10) {
        const int y = static_cast<int>(Y(p / 100.0));
        Fill(left, y, width - right, y + 1, grid);
        // Right-aligned to end 12 pixels left of the axis; the 6 pixels down centre the digits
        // roughly on the grid line.
        Text(static_cast<float>(left - 12) - TextWidth(16, std::to_string(p) + "%"), static_cast<float>(y + 6), 16,
             std::to_string(p) + "%", ink);
    }
    // Indices start at 0 but labels at 1, so the ticks read 1, 11, 21.
    for (int i = 0; i < count; i += 10) {
        const float x = X(i, count);
        Fill(static_cast<int>(x), height - bottom, static_cast<int>(x) + 1, height - bottom + 6, ink);
        Text(x, static_cast<float>(height - bottom + 24), 16, std::to_string(i + 1), ink, true);
    }
    // The axes follow the grid because the 0% grid line shares its row with the horizontal axis.
    Fill(left, top, left + 1, height - bottom, ink);
    Fill(left, height - bottom, width - right, height - bottom + 1, ink);
    Text(static_cast<float>(width) / 2, static_cast<float>(height - 18), 18, "level", ink, true);
    Text(static_cast<float>(left), 40, 22,
         models.empty() ? "Naive win share by level (random taps every 0.8 to 2.5 s)"
                        : "Win share by level: naive player (dots), the player panel (lines)",
         ink);

    // Each panel model a line of its own colour, behind the naive dots.
    static const std::uint32_t modelColours[] = {0x8E24AA, 0xF4511E, 0x00897B, 0x3949AB, 0x6D4C41, 0x757575};
    for (std::size_t m = 0; m < models.size(); ++m) {
        const std::uint32_t colour = modelColours[m % std::size(modelColours)];
        // The previous point with a share for this model. Resetting it at a gap breaks the line
        // instead of bridging levels the model has no share for.
        const CurvePoint* last = nullptr;
        for (const CurvePoint& p : points) {
            if (m >= p.modelShares.size() || p.modelShares[m] < 0) {
                last = nullptr;
                continue;
            }
            if (last)
                Line(X(last->index, count), Y(last->modelShares[m]), X(p.index, count), Y(p.modelShares[m]), colour, 2);
            last = &p;
        }
    }
    // Dots joined by a faint line, so the order of play shows.
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(X(points[i - 1].index, count), Y(points[i - 1].naiveShare), X(points[i].index, count),
             Y(points[i].naiveShare), 0xBDBDBD, 1);
    for (const CurvePoint& p : points) Dot(X(p.index, count), Y(p.naiveShare), 5.5f, ColourOf(p.difficulty));
    // Rings, so a player's point over the naive dot of the same level leaves it seen.
    for (const PlayerShare& p : players) {
        // The white disc has to come second: it hollows out the dark one and leaves a rim 2.5
        // pixels wide.
        Dot(X(p.index, count), Y(p.completionPerStart), 7.5f, ink);
        Dot(X(p.index, count), Y(p.completionPerStart), 5, 0xFFFFFF);
    }

    // The key, top right.
    float x = static_cast<float>(width - right) - 10;
    // Laid out from right to left, so HARD ends up rightmost. Each label's width is taken off x
    // before the label is drawn.
    const char* names[] = {"HARD", "MEDIUM", "EASY", "SUPER_EASY"};
    for (const char* name : names) {
        x -= TextWidth(16, name);
        Text(x, 40, 16, name, ink);
        x -= 16;
        Dot(x, 34, 6, ColourOf(name));
        x -= 22;
    }
    // The models' key, under the title.
    float mx = static_cast<float>(left);
    for (std::size_t m = 0; m < models.size(); ++m) {
        const std::uint32_t colour = modelColours[m % std::size(modelColours)];
        Fill(static_cast<int>(mx), 62, static_cast<int>(mx) + 24, 65, colour);
        mx += 30;
        Text(mx, 69, 15, models[m], ink);
        mx += TextWidth(15, models[m]) + 24;
    }
    if (!players.empty()) {
        // A line of its own, under the models' key.
        const float y = 66.0f + (models.empty() ? 0.0f : 24.0f);
        Dot(static_cast<float>(left) + 8, y, 7.5f, ink);
        Dot(static_cast<float>(left) + 8, y, 5, 0xFFFFFF);
        Text(static_cast<float>(left) + 24, y + 6, 16, "real players: completions per start (crashroads-funnel)", ink);
    }
    return true;
}

bool CurvePlot::Write(const std::filesystem::path& file) const {
    return platform::PngWriter::Write(file, width, height, pixels);
}
