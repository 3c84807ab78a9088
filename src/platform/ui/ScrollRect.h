#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace platform {

/// A vertical scroll view: `content` (usually a top-to-bottom list under a
/// VerticalLayoutGroup) moves up and down behind `viewport`. The normalised
/// position is 0 when the content's bottom edge sits on the viewport's bottom edge
/// and 1 when its top edge sits on the viewport's top edge. Content no taller than
/// the viewport sits with its top on the viewport's top. The position is kept
/// within 0..1: the view never shows past either end of the list.
class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    /// Null: the scroll view's own rectangle.
    Ref<RectTransform> viewport;

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    /// Moves the content by a pointer drag of `pixels` (positive drags it up,
    /// towards the end of the list), within the ends.
    void ScrollBy(float pixels);

private:
    RectTransform* view() const;
    void Relayout() const;
};

}  // namespace platform
