#include "platform/ui/Button.h"

#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(node());
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

bool Button::Refuse() {
    // A screen whose canvas group holds every button (a fade) is not this button's refusal.
    if (interactable || !isActiveAndEnabled() || !CanvasGroup::AllowsInteraction(node())) return false;
    onRefused.Invoke();
    return true;
}

Graphic* Button::target() const {
    if (targetGraphic) return targetGraphic.get();
    return node().GetComponent<Graphic>();
}

}  // namespace platform
