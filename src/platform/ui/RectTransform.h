#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

namespace platform {

/// The layout of a UI node inside its parent's rectangle. Anchors are fractions of
/// the parent rectangle (0,0 its lower-left, 1,1 its upper-right); the pivot is a
/// fraction of this rectangle; `anchoredPosition` is where the pivot sits relative to
/// the anchor point (the anchors' rectangle lerped by the pivot), and the size is
/// the anchors' span of the parent plus `sizeDelta`. Units are canvas units; under a
/// screen-space canvas, world space is screen pixels, origin bottom-left.
///
/// The node's local position is kept in step: reading any value here first lays out
/// the ancestors, so a new screen size or parent size is always taken into account,
/// and a move of the node made directly (Node::setPosition, a tween of the local
/// position) is read back as a new anchored position.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    /// The node's RectTransform, added when it has none.
    static RectTransform& Of(Node& node);

    glm::vec2 anchorMin() const { return minAnchor; }
    glm::vec2 anchorMax() const { return maxAnchor; }
    glm::vec2 pivot() const { return pivotPoint; }
    glm::vec2 sizeDelta() const { return delta; }
    /// Changing anchors or pivot keeps the anchored position and size delta, so the
    /// rectangle moves.
    void setAnchorMin(glm::vec2 value);
    void setAnchorMax(glm::vec2 value);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 value);
    void setSizeDelta(glm::vec2 value);

    glm::vec2 anchoredPosition() const;
    void setAnchoredPosition(glm::vec2 value);

    /// Sets the size along one axis, keeping the anchors (the size delta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// The rectangle in this node's local units, with the pivot at the origin.
    Rect rect() const;

    /// World position of the pivot; screen pixels under a screen-space canvas.
    glm::vec3 position() const;
    /// Moves the pivot to a world (screen) position; the anchored position follows.
    void setPosition(const glm::vec3& world);

    /// The rectangle's corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// Bounds of the world corners in x and y; screen pixels under a screen-space canvas.
    Rect screenRect() const;
    /// Whether a screen point (pixels, bottom-left origin) lies on the rectangle,
    /// rotation and scale included.
    bool ContainsScreenPoint(glm::vec2 point) const;
    /// The screen point in this node's local units (pivot at the origin); false when
    /// the node is scaled to nothing.
    bool ScreenPointToLocalPoint(glm::vec2 point, glm::vec2& local) const;

    /// The parent node's RectTransform, or null.
    RectTransform* parentRect() const;

    /// Brings the node's local position up to date with the layout (done by every
    /// reader above; the frontend's walk does it before drawing).
    void Resolve() const;
    /// Resolve for walks that go from the top down: lays out this node only, taking
    /// the parent's layout as current.
    void ResolveBelowLaidOutParent() const;
    /// The rectangle as last laid out, without laying out again.
    Rect laidOutRect() const;

    /// Solves the x-y part of a world matrix for the local point under a screen
    /// point; false when the matrix squashes the plane to nothing.
    static bool ScreenToLocal(const glm::mat4& localToWorld, glm::vec2 point, glm::vec2& local);

private:
    friend class Canvas;

    /// Re-applies the layout after the anchors or pivot changed.
    void Reapply();

    glm::vec2 minAnchor{0.5f, 0.5f};
    glm::vec2 maxAnchor{0.5f, 0.5f};
    glm::vec2 pivotPoint{0.5f, 0.5f};
    glm::vec2 delta{100.0f, 100.0f};

    mutable glm::vec2 anchored{0, 0};
    // Layout cache: the parent size and anchor point of the last layout, and the
    // local position it wrote, to tell a direct move from a layout change.
    mutable glm::vec2 parentSize{0, 0};
    mutable glm::vec2 anchorPoint{0, 0};
    mutable glm::vec2 written{0, 0};
    mutable bool laidOut = false;
};

}  // namespace platform
