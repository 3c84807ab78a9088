/*
 * Turns anchors, pivot, size delta and anchored position into the node's local position, and reads
 * direct moves of the node back. Resolve lays out the ancestors first, because each node is placed
 * from its parent's cached size. Readers and setters call it before they use the cache;
 * laidOutRect and ResolveBelowLaidOutParent skip that and rely on the caller having laid out what
 * lies above.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"

namespace platform {

RectTransform& RectTransform::Of(Node& node) {
    if (auto* rt = node.GetComponent<RectTransform>()) return *rt;
    return node.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Node* p = node().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Resolve() const {
    // The climb ends at the first parent without a RectTransform.
    if (RectTransform* p = parentRect()) p->Resolve();
    ResolveBelowLaidOutParent();
}

Rect RectTransform::laidOutRect() const {
    // In a parent 1000 wide, anchors at 0.25 and 0.75 with a delta of 20 give a width of 520; a
    // pivot of 0.5 puts the left edge at -260.
    const glm::vec2 size = parentSize * (maxAnchor - minAnchor) + delta;
    const glm::vec2 lo = -pivotPoint * size;
    return {lo.x, lo.y, size.x, size.y};
}

void RectTransform::ResolveBelowLaidOutParent() const {
    Node& n = node();
    // A root canvas takes its layout from the screen; LayOutRoot overwrites its anchors, pivot,
    // delta and anchored position.
    if (Canvas* canvas = n.GetComponent<Canvas>(); canvas && canvas->isRootScreenSpace()) {
        canvas->LayOutRoot(const_cast<RectTransform&>(*this));
        return;
    }
    // Without a parent rectangle both stay zero, so the anchors have no effect and the anchored
    // position equals the local one.
    glm::vec2 parentMin{0, 0};
    glm::vec2 size{0, 0};
    if (RectTransform* p = parentRect()) {
        const glm::vec2 ps = p->parentSize * (p->maxAnchor - p->minAnchor) + p->delta;
        parentMin = -p->pivotPoint * ps;
        size = ps;
    }
    const glm::vec3 local = n.localPosition();
    // Someone moved the node itself since the last layout: keep that as the new
    // anchored position, measured against the layout it was made in.
    if (laidOut && glm::vec2(local) != written) anchored = glm::vec2(local) - anchorPoint;
    parentSize = size;
    // For a parent from -500 to 500, anchors 0.25 and 0.75 and a pivot of 0, the anchor point's x
    // is -500 + 1000 * 0.25 = -250.
    anchorPoint = parentMin + size * glm::mix(minAnchor, maxAnchor, pivotPoint);
    const glm::vec2 want = anchorPoint + anchored;
    if (want != glm::vec2(local)) n.setLocalPosition(glm::vec3(want, local.z));
    written = want;
    laidOut = true;
}

void RectTransform::Reapply() {
    // The anchored position is kept; only the anchor point moves.
    Resolve();
}

void RectTransform::setAnchorMin(glm::vec2 value) {
    // Lays out under the old anchor first, so a pending direct move is read back before the
    // change.
    Resolve();
    minAnchor = value;
    Reapply();
}

void RectTransform::setAnchorMax(glm::vec2 value) {
    Resolve();
    maxAnchor = value;
    Reapply();
}

void RectTransform::setAnchors(glm::vec2 min, glm::vec2 max) {
    Resolve();
    minAnchor = min;
    maxAnchor = max;
    Reapply();
}

void RectTransform::setPivot(glm::vec2 value) {
    Resolve();
    pivotPoint = value;
    Reapply();
}

void RectTransform::setSizeDelta(glm::vec2 value) {
    Resolve();
    // No second layout: the pivot's place does not depend on this node's own size, and children
    // read the new size when they resolve.
    delta = value;
}

glm::vec2 RectTransform::anchoredPosition() const {
    Resolve();
    return anchored;
}

void RectTransform::setAnchoredPosition(glm::vec2 value) {
    Resolve();
    anchored = value;
    // Marks the current position as known; otherwise the next Resolve could take it for a direct
    // move and replace the new value.
    written = glm::vec2(node().localPosition());
    Resolve();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Resolve();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Relies on the parent size Resolve has just cached: for a parent 1000 wide and anchors 0 and
    // 1, a size of 900 stores a delta of -100.
    delta[i] = size - parentSize[i] * (maxAnchor[i] - minAnchor[i]);
}

Rect RectTransform::rect() const {
    Resolve();
    return laidOutRect();
}

glm::vec3 RectTransform::position() const {
    Resolve();
    return node().position();
}

void RectTransform::setPosition(const glm::vec3& world) {
    Resolve();
    node().setPosition(world);
    const glm::vec2 local(node().localPosition());
    // Both are updated together, so the next layout finds the node where it expects it.
    anchored = local - anchorPoint;
    written = local;
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Node& n = node();
    return {n.TransformPoint({r.x, r.y, 0}), n.TransformPoint({r.x, r.y + r.height, 0}),
            n.TransformPoint({r.x + r.width, r.y + r.height, 0}), n.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::screenRect() const {
    const auto corners = GetWorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) {
        // A rotated rectangle yields its enclosing box, larger than the rectangle itself.
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 point, glm::vec2& local) const {
    Resolve();
    return ScreenToLocal(node().localToWorldMatrix(), point, local);
}

bool RectTransform::ScreenToLocal(const glm::mat4& m, glm::vec2 point, glm::vec2& local) {
    // The screen is seen straight along z, so only the x-y part of the transform
    // matters: solve it for the local x and y of the plane z = 0.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    const float px = point.x - m[3][0], py = point.y - m[3][1];
    // Cramer's rule: with a scale of 2, no rotation and the origin at x = 100, a point at x = 140
    // gives 2 * 40 / 4 = 20.
    local = {(d * px - b * py) / det, (a * py - c * px) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
    glm::vec2 local;
    if (!ScreenPointToLocalPoint(point, local)) return false;
    return rect().Contains(local);
}

}  // namespace platform
