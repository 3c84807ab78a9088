/*
 * Converts between a normalised scroll position and a vertical shift of the content. No position
 * is stored: each call lays the content out again, then compares the screen rectangles of content
 * and viewport, so the answer follows from where the content now is. ScrollBy reads through the
 * getter and writes through the setter, whose clamp stops it at both ends.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

RectTransform* ScrollRect::view() const {
    if (viewport) return viewport.get();
    return node().GetComponent<RectTransform>();
}

void ScrollRect::Relayout() const {
    if (content)
        if (auto* layout = content->node().GetComponent<VerticalLayoutGroup>()) layout->Rebuild();
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* v = view();
    if (!content || !v) return 0.0f;
    Relayout();
    const Rect c = content->screenRect();
    const Rect w = v->screenRect();
    const float hidden = c.height - w.height;
    if (hidden <= 0.0f) return w.y > c.y ? 1.0f : 0.0f;
    return (w.y - c.y) / hidden;
}

void ScrollRect::setVerticalNormalizedPosition(float value) {
    RectTransform* v = view();
    if (!content || !v) return;
    Relayout();
    // std::clamp returns NaN unchanged, which would then spread into the content's position, so
    // NaN counts as 0.
    const float n = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    const Rect c = content->screenRect();
    const Rect w = v->screenRect();
    const float hidden = c.height - w.height;
    // Where the content's bottom edge must be, in screen pixels.
    const float bottom = hidden > 0.0f ? w.y - n * hidden : w.y + w.height - c.height;
    const float move = bottom - c.y;
    if (move == 0.0f) return;
    content->setPosition(content->position() + glm::vec3(0, move, 0));
}

void ScrollRect::ScrollBy(float pixels) {
    RectTransform* v = view();
    if (!content || !v) return;
    Relayout();
    const float hidden = content->screenRect().height - v->screenRect().height;
    if (hidden <= 0.0f) return;
    // With 600 pixels hidden, a drag of 60 lowers the position by 0.1.
    setVerticalNormalizedPosition(verticalNormalizedPosition() - pixels / hidden);
}

}  // namespace platform
