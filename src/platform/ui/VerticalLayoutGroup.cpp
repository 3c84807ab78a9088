#include "platform/ui/VerticalLayoutGroup.h"

#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void VerticalLayoutGroup::Rebuild() {
    RectTransform* self = node().GetComponent<RectTransform>();
    if (!self) return;
    items.clear();
    for (const auto& child : node().children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) items.push_back(rt);
    }

    float total = paddingTop + paddingBottom;
    for (std::size_t i = 0; i < items.size(); ++i) total += items[i]->sizeDelta().y + (i > 0 ? spacing : 0.0f);
    // The height first, so the children are placed against the final rectangle.
    if (fitHeightToContent) self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);

    const float width = self->rect().width;
    const float inner = width - paddingLeft - paddingRight;
    float y = paddingTop;
    // Every frame lays the list out again: each value is written only when it changed,
    // since every write lays the child out against all its ancestors.
    const glm::vec2 topLeft(0, 1);
    for (RectTransform* item : items) {
        if (item->anchorMin() != topLeft || item->anchorMax() != topLeft) item->setAnchors(topLeft, topLeft);
        glm::vec2 size = item->sizeDelta();
        if (childControlWidth && size.x != inner) {
            size.x = inner;
            item->setSizeDelta(size);
        }
        const glm::vec2 pivot = item->pivot();
        const float left = paddingLeft + (inner - size.x) * 0.5f;
        const glm::vec2 place(left + size.x * pivot.x, -(y + size.y * (1.0f - pivot.y)));
        if (item->anchoredPosition() != place) item->setAnchoredPosition(place);
        y += size.y + spacing;
    }
}

}  // namespace platform
