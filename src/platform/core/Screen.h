#pragma once

#include "platform/core/ScreenLayout.h"

namespace platform {

/// The screen the game plays on: its size in pixels is the 9:16 play area (the box of
/// the layout; the window or the headless frame itself when they are the same). Screen
/// points have their origin at the box's bottom-left. The layout says where the box
/// sits on the surface that is drawn to.
class Screen {
public:
    static int width() { return current.box.width; }
    static int height() { return current.box.height; }
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    /// A surface that is the play area itself.
    static void SetSize(int w, int h) { current = ScreenLayout::Plain(w, h); }
    static void SetLayout(const ScreenLayout& layout) { current = layout; }
    static const ScreenLayout& layout() { return current; }
    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;

private:
    static inline ScreenLayout current = ScreenLayout::Plain(defaultWidth, defaultHeight);
};

}  // namespace platform
