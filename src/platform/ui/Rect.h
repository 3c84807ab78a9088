#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace platform {

/// An axis-aligned rectangle: `x`, `y` its lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// The overlap; empty (zero size) when there is none.
    Rect Intersect(const Rect& o) const {
        const glm::vec2 lo{std::max(x, o.x), std::max(y, o.y)};
        const glm::vec2 hi{std::min(x + width, o.x + o.width), std::min(y + height, o.y + o.height)};
        return MinMax(lo, glm::vec2(std::max(lo.x, hi.x), std::max(lo.y, hi.y)));
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
