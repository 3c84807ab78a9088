/*
 * Finds the graphic and button under a screen point and turns a press into a click or a refusal.
 * Raycast goes backwards through the list UiDrawOrder collects, and Click acts on its result. The
 * list is one static shared by all calls, so rays must not run on two threads at once.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiClickSound.h"
#include "platform/ui/UiDrawOrder.h"

namespace platform {

UiHit UiRaycaster::Raycast(const Scene& scene, glm::vec2 screenPoint) {
    UiHit hit;
    // Kept between rays: a ray each frame allocates nothing once it has grown.
    static std::vector<UiElement> elements;
    UiDrawOrder::Collect(scene, UiDrawOrder::Space::Screen, elements);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const UiElement& e = *it;
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.clipped && !e.clip.Contains(screenPoint)) continue;
        glm::vec2 local;
        // The false return has to be tested first: local holds no usable value then.
        if (!RectTransform::ScreenToLocal(e.world, screenPoint, local) || !e.rect.Contains(local)) continue;
        hit.graphic = e.graphic;
        break;
    }
    if (!hit.graphic) return hit;
    // A disabled button is passed over for one further up, but an enabled one that is not
    // interactable ends the search and leaves clickable false.
    for (Node* n = &hit.graphic->node(); n && !hit.button; n = n->parent())
        for (const auto& c : n->components())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->isActiveAndEnabled()) {
                hit.button = b;
                break;
            }
    hit.clickable = hit.button && hit.button->IsInteractable();
    return hit;
}

Button* UiRaycaster::Click(const Scene& scene, glm::vec2 screenPoint) {
    const UiHit hit = Raycast(scene, screenPoint);
    if (!hit.clickable) {
        if (hit.button) hit.button->Refuse();
        return nullptr;
    }
    const Ref<Button> button(hit.button);
    const bool clicked = hit.button->Click();
    if (clicked) UiClickSound::Play();
    // A click handler may have destroyed the button at once.
    return clicked ? button.get() : nullptr;
}

}  // namespace platform
