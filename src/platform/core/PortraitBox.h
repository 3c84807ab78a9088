#pragma once

#include <glm/vec2.hpp>

namespace platform {

/// Where the portrait game sits in a window of any shape: the largest rectangle of
/// the game's 9:16 shape (its canvas of 1080 × 1920), centred, with bars on the two
/// sides that are left over. The game draws and reads input in the box only, so its
/// layout and its camera's view are those of a phone held upright in every window.
struct PortraitBox {
    /// Window pixels, origin bottom-left.
    int x = 0, y = 0, width = 1, height = 1;

    static constexpr int aspectWidth = 9;
    static constexpr int aspectHeight = 16;

    /// The box for a window of `windowWidth` × `windowHeight` pixels (at least 1 × 1).
    static PortraitBox Fit(int windowWidth, int windowHeight);
    /// A window point as a screen point of the game (pixels from the box's corner).
    glm::vec2 ToScreen(glm::vec2 windowPoint) const { return windowPoint - glm::vec2(x, y); }
    /// A screen point of the game as a window point.
    glm::vec2 ToWindow(glm::vec2 screenPoint) const { return screenPoint + glm::vec2(x, y); }
    /// Whether a screen point of the game lies inside the box.
    bool Contains(glm::vec2 screenPoint) const {
        return screenPoint.x >= 0 && screenPoint.y >= 0 && screenPoint.x < static_cast<float>(width) &&
               screenPoint.y < static_cast<float>(height);
    }
};

}  // namespace platform
