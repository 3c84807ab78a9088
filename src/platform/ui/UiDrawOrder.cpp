#include "platform/ui/UiDrawOrder.h"

#include <algorithm>

#include <glm/vec4.hpp>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasSet.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {

struct Tint {
    const Graphic* target;
    Color color;
};

struct WalkState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    // Targets of the buttons on the path from the canvas down: few, so a copy per
    // level is cheaper than a search up the tree per graphic.
    std::vector<Tint> tints;
};

Rect WorldBounds(const glm::mat4& m, const Rect& r) {
    glm::vec2 lo(0), hi(0);
    const glm::vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 w(m * glm::vec4(corners[i], 0, 1));
        lo = i == 0 ? w : glm::min(lo, w);
        hi = i == 0 ? w : glm::max(hi, w);
    }
    return Rect::MinMax(lo, hi);
}

void Walk(const Node& node, Canvas& root, WalkState& parentState, std::vector<UiElement>& out) {
    if (!node.activeInHierarchy() || node.isDestroyed()) return;
    // One pass over the components sorts out what this node does to its subtree.
    RectTransform* rt = nullptr;
    RectMask* mask = nullptr;
    bool changed = false;
    WalkState local;
    const WalkState* state = &parentState;
    auto own = [&]() -> WalkState& {
        if (!changed) {
            local = parentState;
            state = &local;
            changed = true;
        }
        return local;
    };
    for (const auto& c : node.components()) {
        Component* comp = c.get();
        // Checked most common first: dynamic casts that fail are the walk's main cost.
        if (auto* r = dynamic_cast<RectTransform*>(comp)) {
            if (!rt) rt = r;
        } else if (dynamic_cast<Graphic*>(comp)) {
            continue;  // emitted below, once the rectangle is laid out
        } else if (auto* button = dynamic_cast<Button*>(comp)) {
            if (Graphic* target = button->target()) own().tints.push_back({target, button->currentTint()});
        } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
            if (!group->enabled()) continue;
            WalkState& s = own();
            s.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && group->interactable;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        } else if (auto* canvas = dynamic_cast<Canvas*>(comp)) {
            if (!canvas->enabled()) return;
        } else if (auto* m = dynamic_cast<RectMask*>(comp)) {
            if (m->enabled()) mask = m;
        }
    }
    Rect rect;
    if (rt) {
        rt->ResolveBelowLaidOutParent();
        rect = rt->laidOutRect();
        if (mask) {
            const Rect r = WorldBounds(node.localToWorldMatrix(), rect);
            WalkState& s = own();
            s.clip = s.clipped ? s.clip.Intersect(r) : r;
            s.clipped = true;
        }
        for (const auto& c : node.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            UiElement e;
            e.graphic = g;
            e.canvas = &root;
            e.world = node.localToWorldMatrix();
            e.rect = rect;
            e.groupAlpha = state->alpha;
            Color tint = Color::white();
            for (auto it = state->tints.rbegin(); it != state->tints.rend(); ++it)
                if (it->target == g) {
                    tint = it->color;
                    break;
                }
            e.drawColor = {g->color.r * tint.r, g->color.g * tint.g, g->color.b * tint.b,
                           g->color.a * tint.a * state->alpha};
            e.interactable = state->interactable;
            e.blocksRaycasts = state->blocksRaycasts;
            e.clipped = state->clipped;
            e.clip = state->clip;
            out.push_back(e);
        }
    }
    WalkState& next = changed ? local : parentState;
    for (const auto& child : node.children()) Walk(*child, root, next, out);
}

}  // namespace

std::vector<UiElement> UiDrawOrder::Collect(const Scene& scene, Space space) {
    std::vector<Canvas*> canvases;
    if (CanvasSet* set = scene.FindSystem<CanvasSet>()) set->RootCanvases(canvases);
    const bool wantScreen = space == Space::Screen;
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [&](Canvas* c) { return c->isRootScreenSpace() != wantScreen; }),
                   canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiElement> out;
    for (Canvas* c : canvases) {
        // The walk lays out top-down from here, so the canvas's own ancestors first.
        if (auto* rt = c->node().GetComponent<RectTransform>()) rt->Resolve();
        WalkState state;
        Walk(c->node(), *c, state, out);
    }
    return out;
}

}  // namespace platform
