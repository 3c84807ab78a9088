/*
 * Registers canvases with their scene's CanvasSet from Awake to OnDestroy and fits a root
 * rectangle to the safe area. Root status is found by walking up the ancestors on each call, so no
 * cached answer goes stale when a node moves. LayOutRoot takes its scale from scaleFactor, which
 * itself asks isRootScreenSpace.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/ui/CanvasSet.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// Starts at the parent, so a canvas on the node itself is not found.
Canvas* CanvasAbove(const Node& node) {
    for (const Node* n = node.parent(); n; n = n->parent())
        if (auto* c = n->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

bool Canvas::isRootScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay && !CanvasAbove(node()); }

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    for (Canvas* c = CanvasAbove(node()); c; c = CanvasAbove(c->node())) top = c;
    return top;
}

void Canvas::Awake() {
    RectTransform::Of(node());
    if (Scene* s = scene()) s->GetSystem<CanvasSet>().Add(*this);
}

void Canvas::OnDestroy() {
    // FindSystem may give null, which leaves nothing to unregister.
    if (Scene* s = scene())
        if (CanvasSet* set = s->FindSystem<CanvasSet>()) set->Remove(*this);
}

float Canvas::scaleFactor() const {
    if (!isRootScreenSpace()) return 1.0f;
    // Guards the divisions and logarithms below against a zero or negative reference size.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    // With 1080x2400 against 1080x1920 and m = 0.5, w = 0 and h is about 0.322, giving about
    // 1.118.
    return std::exp2(w + (h - w) * m);
}

void Canvas::LayOutRoot(RectTransform& rt) const {
    const float s = scaleFactor();
    // Over the safe area of the surface, at the scale of the play area: the interface
    // keeps its size and reaches the edges of any screen.
    const glm::vec2 low = Screen::layout().safeMin();
    const glm::vec2 size = Screen::layout().safeMax() - low;
    rt.minAnchor = rt.maxAnchor = glm::vec2(0, 0);
    rt.pivotPoint = glm::vec2(0.5f, 0.5f);
    // Divided by s because the node's scale multiplies it back to pixels.
    rt.delta = size / s;
    rt.parentSize = glm::vec2(0, 0);
    rt.anchorPoint = glm::vec2(0, 0);

    Node& n = rt.node();
    const glm::vec3 centre(low + size * 0.5f, 0.0f);
    if (n.localScale() != glm::vec3(s)) n.setLocalScale(glm::vec3(s));
    // The centre is in screen pixels, so a parented node needs its world position set.
    if (n.parent()) {
        if (n.position() != centre) n.setPosition(centre);
    } else if (n.localPosition() != centre) {
        n.setLocalPosition(centre);
    }
    // Read back because under a parent the local position can differ from centre.
    rt.anchored = glm::vec2(n.localPosition());
    rt.written = rt.anchored;
    rt.laidOut = true;
}

}  // namespace platform
