#include "frontend/window/UiClickRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRaycaster.h"

namespace frontend {

namespace {
platform::ScrollRect* ScrollViewAbove(const platform::Graphic* graphic) {
    for (const platform::Node* n = graphic ? &graphic->node() : nullptr; n; n = n->parent())
        if (auto* view = n->GetComponent<platform::ScrollRect>(); view && view->enabled()) return view;
    return nullptr;
}
}  // namespace

float UiClickRouter::DragThreshold() {
    // About a hundredth of the screen: a finger's wobble on a phone, a hand's on a mouse.
    return std::max(6.0f, 0.01f * static_cast<float>(platform::Screen::height()));
}

float UiClickRouter::WheelStep() { return 0.05f * static_cast<float>(platform::Screen::height()); }

void UiClickRouter::Mark(const platform::Scene& scene, glm::vec2 point) {
    const platform::UiHit hit = platform::UiRaycaster::Raycast(scene, point);
    platform::Button* over = hit.clickable ? hit.button : nullptr;
    if (hoveredButton.get() != over) {
        if (hoveredButton) hoveredButton->hovered = false;
        hoveredButton.Reset(over);
    }
    if (over) over->hovered = true;
    // Pressed while held down on the button the press began on; a drag lets it go.
    if (platform::Input::PointerPressed()) {
        if (heldButton) heldButton->pressed = false;
        heldButton.Reset(over);
    }
    const bool holding = platform::Input::PointerHeld() && !isDragging;
    if (heldButton) heldButton->pressed = holding && heldButton.get() == over;
    if (!platform::Input::PointerHeld()) heldButton.Reset();
}

platform::Button* UiClickRouter::Route(const platform::Scene& scene) {
    const glm::vec2 point = platform::Input::pointerPosition();
    // The hover search walks the whole interface: a resting pointer is looked at again
    // only every few frames, which is soon enough for a button that appears under it.
    constexpr int kRestingFrames = 6;
    const bool down = platform::Input::PointerPressed() || platform::Input::PointerHeld() ||
                      platform::Input::PointerReleased() || heldButton;
    if (down || framesSinceMark < 0 || point != markedAt || ++framesSinceMark >= kRestingFrames) {
        Mark(scene, point);
        markedAt = point;
        framesSinceMark = 0;
    }
    if (const float notches = platform::Input::wheel(); notches != 0) {
        const platform::UiHit hit = platform::UiRaycaster::Raycast(scene, point);
        // Up (away from the player) shows what lies above, as a drag downwards does.
        if (platform::ScrollRect* view = ScrollViewAbove(hit.graphic)) view->ScrollBy(-notches * WheelStep());
    }
    if (platform::Input::PointerPressed()) {
        scroll.Reset();
        isDragging = false;
        const platform::UiHit hit = platform::UiRaycaster::Raycast(scene, point);
        // Looked at before the click: a click may close the very panel it was made on.
        if (hit.button) platform::Input::TakePointerPress();
        platform::ScrollRect* view = ScrollViewAbove(hit.graphic);
        if (!view) return platform::UiRaycaster::Click(scene, point);
        // Held on: wait for the release (a click) or a move (a drag).
        scroll.Reset(view);
        pressPoint = lastPoint = point;
        if (platform::Input::PointerHeld()) return nullptr;
    }
    if (!scroll) return nullptr;
    if (platform::Input::PointerHeld()) {
        if (!isDragging && std::abs(point.y - pressPoint.y) > DragThreshold()) isDragging = true;
        if (isDragging) scroll->ScrollBy(point.y - lastPoint.y);
        lastPoint = point;
        return nullptr;
    }
    // Released (or the press and release fell in one frame).
    const bool click = !isDragging;
    scroll.Reset();
    isDragging = false;
    return click ? platform::UiRaycaster::Click(scene, pressPoint) : nullptr;
}

}  // namespace frontend
