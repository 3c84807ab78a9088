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
};

/// What one collection shares across its walk: the root canvas, the output, and the
/// targets of the buttons on the path from the canvas down to the node walked (a
/// stack: each node pushes its own and pops them when its subtree is done).
struct WalkContext {
    Canvas* root = nullptr;
    std::vector<UiElement>* out = nullptr;
    std::vector<Tint> tints;
};

// Kept between collections, so a walk allocates only while these grow.
struct Scratch {
    std::vector<Canvas*> canvases;
    WalkContext context;
};

Scratch& SharedScratch() {
    static Scratch scratch;
    return scratch;
}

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

void Walk(const Node& node, WalkContext& context, WalkState& parentState) {
    if (!node.activeInHierarchy() || node.isDestroyed()) return;
    const std::size_t pathTints = context.tints.size();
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
            if (Graphic* target = button->target()) context.tints.push_back({target, button->currentTint()});
        } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
            if (!group->enabled()) continue;
            WalkState& s = own();
            s.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && group->interactable;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        } else if (auto* canvas = dynamic_cast<Canvas*>(comp)) {
            if (!canvas->enabled()) {
                context.tints.resize(pathTints);
                return;
            }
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
            e.canvas = context.root;
            e.world = node.localToWorldMatrix();
            e.rect = rect;
            e.groupAlpha = state->alpha;
            Color tint = Color::white();
            for (auto it = context.tints.rbegin(); it != context.tints.rend(); ++it)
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
            context.out->push_back(e);
        }
    }
    WalkState& next = changed ? local : parentState;
    for (const auto& child : node.children()) Walk(*child, context, next);
    context.tints.resize(pathTints);
}

}  // namespace

std::vector<UiElement> UiDrawOrder::Collect(const Scene& scene, Space space) {
    std::vector<UiElement> out;
    Collect(scene, space, out);
    return out;
}

void UiDrawOrder::Collect(const Scene& scene, Space space, std::vector<UiElement>& out) {
    out.clear();
    Scratch& scratch = SharedScratch();
    std::vector<Canvas*>& canvases = scratch.canvases;
    canvases.clear();
    if (CanvasSet* set = scene.FindSystem<CanvasSet>()) set->RootCanvases(canvases);
    const bool wantScreen = space == Space::Screen;
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [&](Canvas* c) { return c->isRootScreenSpace() != wantScreen; }),
                   canvases.end());
    // Stable, by insertion: std::stable_sort may allocate a buffer.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
            std::swap(canvases[j], canvases[j - 1]);
    WalkContext& context = scratch.context;
    context.out = &out;
    for (Canvas* c : canvases) {
        // The walk lays out top-down from here, so the canvas's own ancestors first.
        if (auto* rt = c->node().GetComponent<RectTransform>()) rt->Resolve();
        context.root = c;
        context.tints.clear();
        WalkState state;
        Walk(c->node(), context, state);
    }
    context.out = nullptr;
}

}  // namespace platform
