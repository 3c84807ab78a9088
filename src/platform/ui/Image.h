#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

/// A sprite (or, without one, a plain rectangle) stretched over the node's
/// rectangle and tinted by `color`, optionally only partly filled.
class Image : public Graphic {
public:
    enum class FillMethod { None, Vertical, Radial360 };
    /// Where a vertical fill starts.
    enum class OriginVertical { Bottom = 0, Top = 1 };
    /// Where a radial fill starts.
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Ref<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    /// An OriginVertical or Origin360 value, by the fill method.
    int fillOrigin = 0;
    /// Radial fills sweep clockwise from the origin, else counter-clockwise.
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fill; }
    /// Share shown, clamped to 0..1.
    void setFillAmount(float value);

    /// Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    /// The visible part of the rectangle as a polygon in fractions of it (0,0 lower
    /// left, 1,1 upper right), counter-clockwise, convex for a vertical fill and a
    /// fan around the centre (first point) for a radial one. Empty when nothing shows;
    /// the whole rectangle without a fill.
    std::vector<glm::vec2> FillShape() const;

private:
    float fill = 1.0f;
};

}  // namespace platform
