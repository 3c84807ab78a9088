#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace platform {

/// A ribbon left behind by its node (skid marks): while `emitting`, the node's world
/// position is recorded as a new point each time it has moved `minVertexDistance`;
/// points older than `time` seconds of game time fade out and are dropped, whether
/// emitting or not. Points are taken in LateUpdate, after the frame's movement.
class TrailEmitter : public Renderer {
public:
    struct Point {
        glm::vec3 position;
        /// Game time at which the point was left.
        float birthTime;
    };

    bool emitting = true;
    /// Lifetime of a point in seconds.
    float time = 1.0f;
    /// Ribbon width in world units at a new point and at a point about to vanish.
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    float minVertexDistance = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    const std::vector<Point>& points() const { return trail; }
    /// Removes every point.
    void Clear() { trail.clear(); }
    /// Share of its lifetime a point has used, 0 (new) to 1 (about to vanish).
    float AgeOf(const Point& point) const;
    float WidthAt(const Point& point) const;
    Color ColorAt(const Point& point) const;

    /// Points a trail has room for from its creation: at most one is added a frame,
    /// so this many hold `time` seconds at this frame rate without growing.
    static constexpr float kReservedFramesPerSecond = 60;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    std::vector<Point> trail;
};

}  // namespace platform
