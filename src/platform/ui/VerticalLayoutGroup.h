#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {

class RectTransform;

/// Stacks the active children of its node from the top down, in sibling order:
/// each child is anchored to the top-left corner of this rectangle and placed
/// below the previous one, `spacing` apart, inside the padding. With
/// `childControlWidth` the children span the width between the side paddings;
/// with `fitHeightToContent` this rectangle's height becomes the stack's height.
/// Children's own heights (size deltas) are kept. Lays out in LateUpdate and
/// whenever Rebuild is called (the scroll view does before it scrolls).
class VerticalLayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    bool childControlWidth = true;
    bool fitHeightToContent = true;

    /// Lays the children out now; children that are inactive, waiting for
    /// destruction or without a RectTransform take no place.
    void Rebuild();
    void LateUpdate() override { Rebuild(); }

private:
    std::vector<RectTransform*> items;  // scratch of Rebuild, kept so that frames do not allocate
};

}  // namespace platform
