#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"

namespace platform {

class Button;
class Canvas;
class Graphic;
class Scene;

/// One graphic to draw, with what its ancestors do to it.
struct UiElement {
    Graphic* graphic = nullptr;
    /// The root canvas it belongs to.
    Canvas* canvas = nullptr;
    /// The graphic's node's local-to-world matrix; world is screen pixels for a
    /// screen-space canvas.
    glm::mat4 world{1};
    /// The rectangle to draw, in the node's local units (pivot at the origin).
    Rect rect;
    /// Product of the canvas-group alphas above it (the graphic's own colour not included).
    float groupAlpha = 1.0f;
    /// Its colour with the state tint of the button it is the target of (a button on
    /// the graphic's node or above it) and the group alpha.
    Color drawColor;
    /// Canvas groups above it allow interaction / rays.
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Screen rectangle it is clipped to by RectMasks above it, when `clipped`.
    bool clipped = false;
    Rect clip;
};

/// The one order in which UI is drawn and hit: root canvases by sortingOrder (ties
/// in scene order: roots in sibling order, depth first), and inside a canvas depth
/// first, a node before its children, children in sibling order. So a later
/// sibling and everything under it is drawn above an earlier sibling. Hit tests walk
/// the same list from the end. Inactive nodes, disabled graphics, disabled canvases
/// (with all below them) and graphics without a RectTransform are left out. Every
/// RectTransform met is laid out first, so the frontend can read world matrices.
class UiDrawOrder {
public:
    enum class Space { Screen, World };
    /// The elements of the screen-space canvases (or of the world-space ones), back to front.
    static std::vector<UiElement> Collect(const Scene& scene, Space space = Space::Screen);
    /// The same into `out` (cleared first), whose capacity is kept: a caller that holds
    /// on to its list collects without allocating once the list has grown.
    static void Collect(const Scene& scene, Space space, std::vector<UiElement>& out);
};

}  // namespace platform
