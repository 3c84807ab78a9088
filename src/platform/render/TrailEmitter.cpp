/*
 * Records the node's path as timed points and derives each point's width and colour from its age.
 * LateUpdate drops expired points before it considers a new one.
 */
#include "platform/render/TrailEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace platform {

float TrailEmitter::AgeOf(const Point& point) const {
    // Avoids dividing by zero; such a point counts as fully aged.
    if (time <= 0.0f) return 1.0f;
    return std::clamp((Time::time() - point.birthTime) / time, 0.0f, 1.0f);
}

float TrailEmitter::WidthAt(const Point& point) const {
    const float t = AgeOf(point);
    return startWidth + (endWidth - startWidth) * t;
}

Color TrailEmitter::ColorAt(const Point& point) const { return Color::Lerp(startColor, endColor, AgeOf(point)); }

void TrailEmitter::Awake() {
    // One second gives 60 frames, so room for 62 points; the cap limits the reservation, not the
    // trail's length.
    const float frames = std::clamp(time * kReservedFramesPerSecond, 0.0f, 4096.0f);
    trail.reserve(static_cast<std::size_t>(std::ceil(frames)) + 2);
}

void TrailEmitter::OnEnable() {
    Renderer::OnEnable();
    // A trail switched off and on again starts afresh rather than bridging the gap.
    trail.clear();
}

void TrailEmitter::LateUpdate() {
    const float now = Time::time();
    trail.erase(std::remove_if(trail.begin(), trail.end(), [&](const Point& p) { return now - p.birthTime >= time; }),
                trail.end());
    if (!emitting) return;
    const glm::vec3 here = node().position();
    // An empty trail takes its first point without any movement.
    if (trail.empty() || glm::distance(trail.back().position, here) >= minVertexDistance) trail.push_back({here, now});
}

}  // namespace platform
