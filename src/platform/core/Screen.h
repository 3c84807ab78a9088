#pragma once

namespace platform {

/// Size in pixels of the surface the game draws to (the window, or the headless
/// frame). Screen points have their origin at the bottom-left.
class Screen {
public:
    static int width() { return widthValue; }
    static int height() { return heightValue; }
    static float aspect() { return static_cast<float>(widthValue) / static_cast<float>(heightValue); }
    static void SetSize(int w, int h) {
        widthValue = w > 0 ? w : 1;
        heightValue = h > 0 ? h : 1;
    }
    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;

private:
    static inline int widthValue = defaultWidth;
    static inline int heightValue = defaultHeight;
};

}  // namespace platform
