/*
 * Creates hand widgets from templates under the tutorial canvas and fades the dimming overlay.
 * Both overlay calls kill the running fade first, so the latest call decides how the overlay ends
 * up.
 */
#include "game/tutorial/TutorialService.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Tarnwell {

namespace {
constexpr float kOverlayAlpha = 0.5f;
constexpr float kOverlayFadeSeconds = 0.5f;
}  // namespace

platform::Canvas* TutorialService::Canvas() {
    // Looked up on first use and then kept, unless the scene has set one.
    if (!canvas) canvas = node().GetComponent<platform::Canvas>();
    return canvas.get();
}

BaseHandTutorial* TutorialService::Clone(const platform::TemplateRef<BaseHandTutorial>& prefab) {
    platform::Canvas* target = Canvas();
    // Without a canvas the widget goes under the service's own node.
    platform::Node* parent = target ? &target->node() : &node();
    BaseHandTutorial* widget = prefab.Instantiate(*node().scene(), parent);
    if (!widget) return nullptr;
    widget->node().SetAsLastSibling();
    return widget;
}

void TutorialService::EnableTutorialOverlay() {
    platform::Image* overlay = overlayImage.get();
    if (!overlay) return;
    // A fade-out still running would otherwise pull the alpha down and switch the overlay off at
    // its end.
    platform::Tweens::Kill(*overlay);
    overlay->node().SetActive(true);
    overlay->setAlpha(0);
    platform::UiTweens::Fade(*overlay, kOverlayAlpha, kOverlayFadeSeconds).SetUpdate(true);
}

void TutorialService::DisableTutorialOverlay() {
    platform::Image* overlay = overlayImage.get();
    if (!overlay || !overlay->node().activeInHierarchy()) return;
    platform::Tweens::Kill(*overlay);
    platform::Node* overlayNode = &overlay->node();
    // The node is switched off only when the fade has ended, so the overlay stays visible while it
    // fades.
    platform::UiTweens::Fade(*overlay, 0, kOverlayFadeSeconds).SetUpdate(true).OnComplete([overlayNode] {
        overlayNode->SetActive(false);
    });
}

}  // namespace Tarnwell
