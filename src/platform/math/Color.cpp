/*
 * Blends colours and converts them between RGB and HSV, with hue as a fraction of a full turn.
 * Both conversions split the hue circle into six sectors.
 */
#include "platform/math/Color.h"

#include <algorithm>
#include <cmath>

namespace platform {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0) return {v, v, v, 1};
    h = h - std::floor(h);  // hue wraps around
    const float sector = h * 6.0f;
    // A tiny negative hue can round to exactly 1 after wrapping, which gives sector 6; the modulo
    // takes it back to 0.
    const int i = static_cast<int>(std::floor(sector)) % 6;
    const float f = sector - std::floor(sector);
    // p is the lowest channel, q falls and t rises across the sector. Hue 0.5 with s = v = 1 gives
    // sector 3, f = 0, p = 0, q = 1: (0, 1, 1).
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    const float maxc = std::max({c.r, c.g, c.b});
    const float minc = std::min({c.r, c.g, c.b});
    v = maxc;
    const float delta = maxc - minc;
    s = maxc > 0 ? delta / maxc : 0;
    // Greys have no hue; returning 0 here also avoids dividing by zero.
    if (delta <= 0) {
        h = 0;
        return;
    }
    if (maxc == c.r) {
        h = (c.g - c.b) / delta;
    } else if (maxc == c.g) {
        h = 2 + (c.b - c.r) / delta;
    } else {
        h = 4 + (c.r - c.g) / delta;
    }
    h /= 6;
    // Negative when red is largest and blue exceeds green: (1, 0, 0.5) gives -0.083, which wraps
    // to 0.917.
    if (h < 0) h += 1;
}

}  // namespace platform
