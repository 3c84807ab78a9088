#pragma once

#include <glm/vec2.hpp>

namespace platform {

class Button;
class Graphic;
class Scene;

/// What the pointer meets at a screen point.
struct UiHit {
    /// The topmost raycast-target graphic there, or null when the point hits no UI.
    Graphic* graphic = nullptr;
    /// The nearest active, enabled button on that graphic's node or above it, or null.
    Button* button = nullptr;
    /// The button would take a click: it is interactable and so are the canvas groups above it.
    bool clickable = false;
};

/// Routes presses to UI. A press at a screen point goes to the topmost graphic
/// there (UiDrawOrder, walked from the end) that is a raycast target under canvas
/// groups that all block rays, inside every RectMask above it. The topmost such
/// graphic takes the press even when its button cannot click, so UI shields what
/// lies beneath it. Only screen-space canvases are hit.
class UiRaycaster {
public:
    /// Screen point in pixels, origin bottom-left.
    static UiHit Raycast(const Scene& scene, glm::vec2 screenPoint);
    /// Raycast, then click the button hit when it is clickable, with the click sound
    /// (UiClickSound), or let a switched-off one refuse the press (Button::Refuse);
    /// returns the button clicked, or null when no click was made.
    static Button* Click(const Scene& scene, glm::vec2 screenPoint);
};

}  // namespace platform
