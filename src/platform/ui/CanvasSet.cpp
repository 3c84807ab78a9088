/*
 * Holds the registered canvases and, on request, picks the active root ones and sorts them by
 * their place in the scene tree. Add ignores a canvas it already has, and only raw pointers are
 * kept, so a canvas must be removed before it goes.
 */
#include "platform/ui/CanvasSet.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace platform {

void CanvasSet::Add(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void CanvasSet::Remove(Canvas& canvas) { std::erase(canvases, &canvas); }

void CanvasSet::PathOf(const Node& node, std::vector<std::size_t>& path) const {
    path.clear();
    for (const Node* n = &node; n; n = n->parent()) {
        const auto& siblings = n->parent() ? n->parent()->children() : owner.roots();
        const auto at = std::find_if(siblings.begin(), siblings.end(), [n](const auto& s) { return s.get() == n; });
        path.push_back(static_cast<std::size_t>(at - siblings.begin()));
    }
    // Collected from the node upwards, so turned round: the third child of the second root becomes
    // {1, 2}, which sorts before {1, 3}.
    std::reverse(path.begin(), path.end());
}

void CanvasSet::RootCanvases(std::vector<Canvas*>& out) {
    std::size_t used = 0;
    for (Canvas* canvas : canvases) {
        const Node& node = canvas->node();
        if (!node.activeInHierarchy() || node.GetComponent<Canvas>() != canvas || canvas->rootCanvas() != canvas)
            continue;
        // Entries past `used` are left from earlier calls so that their path buffers can be
        // reused.
        if (used == scratch.size()) scratch.emplace_back();
        scratch[used].canvas = canvas;
        PathOf(node, scratch[used].path);
        ++used;
    }
    // Paths compare as a depth-first walk meets the nodes; no path is a prefix of
    // another, since no root canvas lies below another.
    std::sort(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(used),
              [](const Keyed& a, const Keyed& b) { return a.path < b.path; });
    for (std::size_t i = 0; i < used; ++i) out.push_back(scratch[i].canvas);
}

}  // namespace platform
