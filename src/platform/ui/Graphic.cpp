/*
 * Looks up the rectangle and the canvas through the node at each call, so neither is cached.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return node().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return node().GetComponentInParent<Canvas>(); }

}  // namespace platform
