/*
 * Combines the enabled groups from a node up to its root, walking the parents afresh for each
 * query. Where there are none, alpha is 1 and both switches are true.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace platform {

namespace {
template <class Visit>
void ForEachGroup(const Node& node, Visit&& visit) {
    for (const Node* n = &node; n; n = n->parent())
        for (CanvasGroup* g : n->GetComponents<CanvasGroup>())
            if (g->enabled()) visit(*g);
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const Node& node) {
    float a = 1.0f;
    // Clamped before multiplying, so a group at 2 cannot brighten one at 0.5.
    ForEachGroup(node, [&](const CanvasGroup& g) { a *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    bool ok = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Node& node) {
    bool ok = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace platform
