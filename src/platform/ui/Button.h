#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/ButtonClickedEvent.h"
#include "platform/ui/Graphic.h"

namespace platform {

/// A clickable UI node. The pointer reaches it through a raycast-target graphic on
/// its node or below it (UiRaycaster); it takes the click only while it is
/// interactable, active and enabled, and every canvas group above allows interaction.
/// A button that cannot take a click still blocks what lies beneath it.
class Button : public Component {
public:
    ButtonClickedEvent onClick;
    /// Run when a press lands on the button while it is switched off (`interactable`
    /// false) but shown and reachable: the game can say why nothing happened.
    ButtonClickedEvent onRefused;
    bool interactable = true;
    /// Tinted by the state below (a graphic on the button's node or below it); null
    /// means the graphic on the button's own node.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    /// Tint while the pointer rests on it (a mouse), and while it is held down on it.
    Color highlightedColor{1.15f, 1.15f, 1.15f, 1};
    Color pressedColor{0.72f, 0.72f, 0.72f, 1};
    /// Tint while the button cannot take clicks, so it shows as disabled, not hidden.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Where the pointer is, as the input router saw it this frame (not saved).
    bool hovered = false;
    bool pressed = false;

    /// Whether a click would be taken now.
    bool IsInteractable() const;
    /// Runs the click list when IsInteractable(); returns whether it did.
    bool Click();
    /// A press the button cannot take: runs onRefused when only its own
    /// `interactable` stands in the way; returns whether it did.
    bool Refuse();
    /// The graphic the state tint applies to, or null.
    Graphic* target() const;
    /// disabledColor when it cannot take clicks, else pressedColor, highlightedColor or
    /// normalColor by the pointer.
    Color currentTint() const {
        if (!IsInteractable()) return disabledColor;
        return pressed ? pressedColor : hovered ? highlightedColor : normalColor;
    }
};

}  // namespace platform
