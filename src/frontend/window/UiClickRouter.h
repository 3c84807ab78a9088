#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"

namespace platform {
class Button;
class Scene;
class ScrollRect;
}  // namespace platform

namespace frontend {

/// Sends the primary pointer to the interface. Every run mode calls Route from the
/// engine's `pollInput` hook (after Input has been refreshed), so window clicks and
/// scripted taps take the same path.
///
/// The button under the pointer shows as hovered, and as pressed while the pointer is
/// held down on it: looked for every frame the pointer moves or is down, and a few
/// times a second while it rests (for what appears under it). The mouse wheel scrolls
/// the scroll view under the pointer.
/// A press on a button is the interface's (Input::TakePointerPress), so nothing of the
/// game under it takes it, whatever the click did to the interface.
/// A press on a button outside any scroll view clicks it at once (UiRaycaster::Click).
/// A press inside a scroll view may start a drag: while the pointer is held, moving
/// it further than a few pixels scrolls the view with the pointer and cancels the
/// click; a press released without such a move clicks what was under the press
/// (a tap within one frame clicks in that frame).
class UiClickRouter {
public:
    /// The button clicked in this frame, or null.
    platform::Button* Route(const platform::Scene& scene);
    /// Whether a drag is scrolling a view now.
    bool dragging() const { return isDragging; }

    /// Screen pixels the pointer must move before a press in a scroll view becomes a drag.
    static float DragThreshold();
    /// Screen pixels one notch of the mouse wheel scrolls: about half a level button.
    static float WheelStep();

private:
    /// Marks the button under the pointer (hovered, and pressed while held there).
    void Mark(const platform::Scene& scene, glm::vec2 point);

    platform::Ref<platform::ScrollRect> scroll;
    platform::Ref<platform::Button> hoveredButton;
    platform::Ref<platform::Button> heldButton;
    glm::vec2 pressPoint{0, 0};
    glm::vec2 lastPoint{0, 0};
    bool isDragging = false;
    glm::vec2 markedAt{0, 0};
    int framesSinceMark = -1;  // -1: never marked
};

}  // namespace frontend
