#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;

// Point where the ray from the centre at `angle` (radians, clockwise from up)
// meets the border of the unit square.
glm::vec2 BorderPoint(float angle) {
    const glm::vec2 d(std::sin(angle), std::cos(angle));
    const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * reach;
}
}  // namespace

void Image::setFillAmount(float value) { fill = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->size().x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->size().y);
}

std::vector<glm::vec2> Image::FillShape() const {
    const std::vector<glm::vec2> whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (fillMethod == FillMethod::None) return whole;
    if (fill <= 0.0f) return {};
    if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == static_cast<int>(OriginVertical::Top)) return {{0, 1 - fill}, {1, 1 - fill}, {1, 1}, {0, 1}};
        return {{0, 0}, {1, 0}, {1, fill}, {0, fill}};
    }
    // Radial: angles clockwise from up; the origin names the edge the sweep starts from.
    const float start = std::array<float, 4>{kPi, kPi * 0.5f, 0.0f, kPi * 1.5f}[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
    const float sweep = fill * 2.0f * kPi * (fillClockwise ? 1.0f : -1.0f);
    std::vector<glm::vec2> fan{{0.5f, 0.5f}, BorderPoint(start)};
    // Corners lie at 45°, 135°, 225° and 315°; each one the sweep passes is a vertex.
    const float step = kPi * 0.5f;
    const float first = fillClockwise ? std::floor((start - kPi * 0.25f) / step + 1.0f) : std::ceil((start - kPi * 0.25f) / step - 1.0f);
    for (int k = 0; k < 5; ++k) {
        const float corner = kPi * 0.25f + (first + (fillClockwise ? k : -k)) * step;
        const float travelled = (corner - start) * (fillClockwise ? 1.0f : -1.0f);
        if (travelled <= 0.0f || travelled >= std::abs(sweep)) break;
        fan.push_back(BorderPoint(corner));
    }
    fan.push_back(BorderPoint(start + sweep));
    // The fan is built in sweep order; clockwise sweeps are reversed to keep the
    // polygon counter-clockwise for the frontend.
    if (fillClockwise) std::reverse(fan.begin() + 1, fan.end());
    return fan;
}

}  // namespace platform
