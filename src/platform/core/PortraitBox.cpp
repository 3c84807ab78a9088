/*
 * Fits a 9:16 box into a window by cross-multiplying the two shapes in integers, filling the
 * tighter side, deriving the other and centring the result.
 */
#include "platform/core/PortraitBox.h"

#include <algorithm>

namespace platform {

PortraitBox PortraitBox::Fit(int windowWidth, int windowHeight) {
    const long w = std::max(1, windowWidth);
    const long h = std::max(1, windowHeight);
    PortraitBox box;
    // Rounded to the nearest pixel; the window's own shape when it is 9:16 already.
    if (w * aspectHeight > h * aspectWidth) {
        box.height = static_cast<int>(h);
        // For 1920 × 1080, 30720 > 9720, so the width is 19456 / 32 = 608 and x is 656.
        box.width = static_cast<int>(std::max(1L, (h * aspectWidth * 2 + aspectHeight) / (aspectHeight * 2)));
    } else {
        box.width = static_cast<int>(w);
        box.height = static_cast<int>(std::max(1L, (w * aspectHeight * 2 + aspectWidth) / (aspectWidth * 2)));
    }
    box.x = static_cast<int>((w - box.width) / 2);
    box.y = static_cast<int>((h - box.height) / 2);
    return box;
}

}  // namespace platform
