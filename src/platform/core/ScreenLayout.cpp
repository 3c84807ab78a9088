/*
 * Works out where the play box sits on a surface and converts between the two. Fit and Plain build
 * a layout with sides of at least one pixel, so the divisions in Widening never meet a zero
 * surface size.
 */
#include "platform/core/ScreenLayout.h"

#include <algorithm>

namespace platform {

ScreenLayout ScreenLayout::Fit(int width, int height, SafeInsets insets) {
    ScreenLayout layout;
    layout.surfaceWidth = std::max(1, width);
    layout.surfaceHeight = std::max(1, height);
    // The first edge of a pair wins: on a width of 100, insets of 70 and 50 become 70 and 29,
    // which leaves one pixel.
    auto clampPair = [](int& a, int& b, int size) {
        a = std::clamp(a, 0, size - 1);
        b = std::clamp(b, 0, size - 1 - a);
    };
    clampPair(insets.left, insets.right, layout.surfaceWidth);
    clampPair(insets.bottom, insets.top, layout.surfaceHeight);
    layout.insets = insets;
    const int safeWidth = layout.surfaceWidth - insets.left - insets.right;
    const int safeHeight = layout.surfaceHeight - insets.bottom - insets.top;
    layout.box = PortraitBox::Fit(safeWidth, safeHeight);
    // The box was fitted to the safe area alone, so its origin still has to move past the left and
    // bottom insets.
    layout.box.x += insets.left;
    layout.box.y += insets.bottom;
    return layout;
}

ScreenLayout ScreenLayout::Plain(int width, int height) {
    ScreenLayout layout;
    layout.surfaceWidth = std::max(1, width);
    layout.surfaceHeight = std::max(1, height);
    layout.box.width = layout.surfaceWidth;
    layout.box.height = layout.surfaceHeight;
    return layout;
}

bool ScreenLayout::InSurface(glm::vec2 screenPoint) const {
    const glm::vec2 p = ToWindow(screenPoint);
    return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(surfaceWidth) && p.y < static_cast<float>(surfaceHeight);
}

glm::mat4 ScreenLayout::Widening() const {
    // A box pixel keeps its size: box clip x in -1..1 covers box.width of surfaceWidth.
    const float sx = static_cast<float>(box.width) / static_cast<float>(surfaceWidth);
    const float sy = static_cast<float>(box.height) / static_cast<float>(surfaceHeight);
    // The offset is the box's centre in surface clip space: a box at x 400, 400 wide on a surface
    // of 1000, gives 1200 / 1000 - 1 = 0.2.
    const float ox = static_cast<float>(2 * box.x + box.width) / static_cast<float>(surfaceWidth) - 1.0f;
    const float oy = static_cast<float>(2 * box.y + box.height) / static_cast<float>(surfaceHeight) - 1.0f;
    glm::mat4 m(1.0f);
    // Clip space keeps w: x' = sx x + ox w.
    m[0][0] = sx;
    m[1][1] = sy;
    m[3][0] = ox;
    m[3][1] = oy;
    return m;
}

}  // namespace platform
