#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/PortraitBox.h"

namespace platform {

/// Edges of the surface that the device covers (a notch, rounded corners, a home bar),
/// in surface pixels.
struct SafeInsets {
    int left = 0, right = 0, top = 0, bottom = 0;
};

/// How the game sits on a surface of any shape. The rules play in `box`, the largest
/// 9:16 rectangle inside the safe area, centred in it: screen points are pixels from
/// the box's bottom-left corner, and the screen the rules see (Screen::width/height) is
/// the box, so what counts as on screen never depends on the device. The picture fills
/// the whole surface: the 3D view is the box's view widened around it at the same
/// pixels per radian, and the interface lays out over the safe area.
struct ScreenLayout {
    /// Surface (window or canvas) pixels.
    int surfaceWidth = 1, surfaceHeight = 1;
    SafeInsets insets;
    /// Surface pixels, origin bottom-left.
    PortraitBox box;

    /// The layout of a `width` × `height` surface with `insets` (clamped so that at least
    /// one pixel stays safe).
    static ScreenLayout Fit(int width, int height, SafeInsets insets = {});
    /// A surface that is the box itself: headless runs, replays, tests.
    static ScreenLayout Plain(int width, int height);

    /// A surface point as a screen point of the game (may lie outside the box).
    glm::vec2 ToScreen(glm::vec2 surfacePoint) const { return surfacePoint - glm::vec2(box.x, box.y); }
    glm::vec2 ToWindow(glm::vec2 screenPoint) const { return screenPoint + glm::vec2(box.x, box.y); }
    /// The surface's bottom-left and top-right corners in screen points.
    glm::vec2 surfaceMin() const { return ToScreen({0, 0}); }
    glm::vec2 surfaceMax() const { return ToScreen({surfaceWidth, surfaceHeight}); }
    /// The safe area's corners in screen points: where the interface lays out.
    glm::vec2 safeMin() const { return ToScreen({insets.left, insets.bottom}); }
    glm::vec2 safeMax() const { return ToScreen({surfaceWidth - insets.right, surfaceHeight - insets.top}); }
    bool InSurface(glm::vec2 screenPoint) const;
    /// Whether a screen point lies in the play area (the box).
    bool InBox(glm::vec2 screenPoint) const { return box.Contains(screenPoint); }
    /// Maps the box's clip space to the surface's: applied after a projection made for
    /// the box, it draws the same view, widened to the whole surface.
    glm::mat4 Widening() const;
    bool plain() const {
        return box.x == 0 && box.y == 0 && box.width == surfaceWidth && box.height == surfaceHeight;
    }

    bool operator==(const ScreenLayout& o) const {
        return surfaceWidth == o.surfaceWidth && surfaceHeight == o.surfaceHeight && insets.left == o.insets.left &&
               insets.right == o.insets.right && insets.top == o.insets.top && insets.bottom == o.insets.bottom &&
               box.x == o.box.x && box.y == o.box.y && box.width == o.box.width && box.height == o.box.height;
    }
};

}  // namespace platform
