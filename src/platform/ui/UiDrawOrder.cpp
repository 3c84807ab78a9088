#include "platform/ui/UiDrawOrder.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

struct WalkState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

void FindRootCanvases(const Node& node, std::vector<Canvas*>& out) {
    if (!node.activeInHierarchy()) return;
    if (auto* canvas = node.GetComponent<Canvas>(); canvas && canvas->rootCanvas() == canvas) {
        out.push_back(canvas);
        return;  // canvases below belong to this one
    }
    for (const auto& child : node.children()) FindRootCanvases(*child, out);
}

// The tint of the button whose target this graphic is, if any: buttons sit on the
// graphic's node or above it.
Color TintFor(const Graphic& graphic) {
    for (const Node* n = &graphic.node(); n; n = n->parent())
        for (Button* b : n->GetComponents<Button>())
            if (b->target() == &graphic) return b->currentTint();
    return Color::white();
}

void Walk(const Node& node, Canvas& root, WalkState state, std::vector<UiElement>& out) {
    if (!node.activeInHierarchy() || node.isDestroyed()) return;
    for (Canvas* c : node.GetComponents<Canvas>())
        if (!c->enabled()) return;
    for (CanvasGroup* g : node.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    RectTransform* rt = node.GetComponent<RectTransform>();
    if (rt) rt->Resolve();
    if (rt)
        if (auto* mask = node.GetComponent<RectMask>(); mask && mask->enabled()) {
            const Rect r = rt->screenRect();
            state.clip = state.clipped ? state.clip.Intersect(r) : r;
            state.clipped = true;
        }
    if (rt)
        for (Graphic* g : node.GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            UiElement e;
            e.graphic = g;
            e.canvas = &root;
            e.groupAlpha = state.alpha;
            const Color tint = TintFor(*g);
            e.drawColor = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b,
                           g->color.a * tint.a * state.alpha};
            e.interactable = state.interactable;
            e.blocksRaycasts = state.blocksRaycasts;
            e.clipped = state.clipped;
            e.clip = state.clip;
            out.push_back(e);
        }
    for (const auto& child : node.children()) Walk(*child, root, state, out);
}

}  // namespace

std::vector<UiElement> UiDrawOrder::Collect(const Scene& scene, Space space) {
    std::vector<Canvas*> canvases;
    for (const auto& root : scene.roots()) FindRootCanvases(*root, canvases);
    const bool wantScreen = space == Space::Screen;
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [&](Canvas* c) { return c->isRootScreenSpace() != wantScreen; }),
                   canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiElement> out;
    for (Canvas* c : canvases) Walk(c->node(), *c, WalkState{}, out);
    return out;
}

}  // namespace platform
