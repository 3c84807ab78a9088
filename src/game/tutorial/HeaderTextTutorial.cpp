/*
 * Animates a text banner from the panel's hooks: it scales up from zero before appearing and back
 * to zero before disappearing, then destroys its own node. A banner therefore serves for one
 * showing.
 */
#include "game/tutorial/HeaderTextTutorial.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tarnwell {

void HeaderTextTutorial::SetDefaults() {
    duration = 0.15f;
    scale = 1;
    rotation = 0;
    ease = platform::Ease::OutBack;
    textOffset = {0, 0};
    text.clear();
    appearPositions = {{0, 0}};
}

void HeaderTextTutorial::PreAppear() {
    if (textArea)
        if (platform::RectTransform* area = textArea->rectTransform()) SetScreenRotation(*area, rotation);
    PlaceAt(AppearPosition());
    if (platform::RectTransform* rect = rectTransform()) {
        // A tween still running on the rect would compete with the new one for the scale.
        platform::Tweens::Kill(*rect);
        rect->node().setLocalScale(glm::vec3(0));
        platform::UiTweens::Scale(*rect, scale, duration).SetEase(ease);
    }
    if (!textArea) return;
    // A blank text switches the text area off, but the banner itself still scales in.
    if (!IsBlank(text)) {
        SetText(text, false);
    } else {
        platform::Log::Info("Text is null!", this);
        textArea->node().SetActive(false);
    }
}

void HeaderTextTutorial::PreDisappear() {
    platform::RectTransform* rect = rectTransform();
    // Without a rect there is no tween whose completion could destroy the node, so it goes at
    // once.
    if (!rect) {
        platform::Destroy(node());
        return;
    }
    platform::Tweens::Kill(*rect);
    platform::UiTweens::Scale(*rect, 0, duration).SetEase(platform::Ease::InBack).OnComplete([this] {
        platform::Destroy(node());
    });
}

}  // namespace Tarnwell
