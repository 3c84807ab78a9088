#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace platform {

class RectTransform;

/// The root of a UI tree. A screen-space canvas at the top of its tree covers the
/// safe area of the surface (Screen::layout()): its rectangle is that area divided by
/// `scaleFactor()`, centred on it, and
/// its node is scaled by that factor, so its children lay out in canvas units and
/// their world positions are screen pixels (origin bottom-left).
///
/// Scale rule: with w = screen (play area) width / reference width and h = screen height /
/// reference height, the factor is w^(1 − m) · h^m for m = `matchWidthOrHeight`
/// (0 matches the width, 1 the height, 0.5 weighs both alike; the blend is in
/// log space so that halving one side and doubling the other cancel out).
///
/// A world-space canvas keeps its node's own transform and is not scaled; the
/// frontend draws it in the 3D scene, and pointer clicks do not reach it. A canvas
/// below another canvas draws as part of it. A disabled canvas hides its whole tree
/// and lets rays through.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Canvas units of the design: a portrait phone.
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales by the width ratio, 1 by the height ratio, between: a log-space blend.
    float matchWidthOrHeight = 0.5f;
    /// Order among root canvases: higher draws above; equal ones keep scene order.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit; 1 for a world-space or nested canvas.
    float scaleFactor() const;
    /// Screen-space and not below another canvas.
    bool isRootScreenSpace() const;
    /// The top canvas of this tree (itself when it is the top).
    Canvas* rootCanvas() const;

    /// Gives the node a RectTransform when it has none: the canvas lays out through it.
    void Awake() override;
    void OnDestroy() override;

private:
    friend class RectTransform;
    void LayOutRoot(RectTransform& rt) const;
};

}  // namespace platform
