#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

class Canvas;
class RectTransform;

/// Something drawn on a UI node's rectangle (an image, a text label), in the draw
/// order of UiDrawOrder. Drawn while active and enabled, under an enabled canvas.
class Graphic : public Component {
public:
    Color color = Color::white();
    /// Can be hit by the pointer; a hit goes to the nearest Button on this node or
    /// above it. Off: clicks pass through to what lies beneath.
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float value) { color.a = value; }

    /// The node's RectTransform, or null (a graphic without one is not drawn).
    RectTransform* rectTransform() const;
    /// The nearest canvas on this node or above, or null.
    Canvas* canvas() const;
};

}  // namespace platform
