/*
 * Projects a world position through the main camera and shows one of two pictures: the marker when
 * the point is inside the safe area, otherwise the arrow on that area's border. Nothing here runs
 * per frame by itself, so the pictures follow a moving object only as often as a caller asks.
 */
#include "game/vehicles/OffScreenIndicator.h"

#include <cmath>
#include <numbers>

#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"

void OffScreenIndicator::Hide() {
    if (_uiArrow) _uiArrow->node().SetActive(false);
    if (_uiIndicator) _uiIndicator->node().SetActive(false);
}

void OffScreenIndicator::UpdateInsatant() {
    if (_trackingObject) UpdateOffscrenIndicator(_trackingObject->position());
}

void OffScreenIndicator::UpdateOffscrenIndicator(const glm::vec3& position) {
    const platform::Camera* camera = platform::Camera::main();
    // Each placement switches one picture on and the other off, so both must be set; otherwise
    // they stay as they were.
    if (!camera || !_uiArrow || !_uiIndicator) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(position);
    // The player's view: the safe area of the whole screen, which is wider than the play
    // area on most phones (a car seen beside the play area needs no arrow).
    const glm::vec2 low = platform::Screen::layout().safeMin();
    const glm::vec2 high = platform::Screen::layout().safeMax();

    if (screen.z > 0 && screen.x > low.x && screen.x < high.x && screen.y > low.y && screen.y < high.y) {
        _uiIndicator->setPosition(screen);
        _uiIndicator->node().setRotation(glm::quat(1, 0, 0, 0));
        _uiIndicator->node().SetActive(true);
        _uiArrow->node().SetActive(false);
        return;
    }

    _uiIndicator->node().SetActive(false);
    _uiArrow->node().SetActive(true);
    const float cx = (high.x - low.x) / 2;
    const float cy = (high.y - low.y) / 2;
    float dx = screen.x - (low.x + cx);
    float dy = screen.y - (low.y + cy);
    // Behind the camera the projection is mirrored through the centre.
    if (screen.z < 0) {
        dx = -dx;
        dy = -dy;
    }
    // Measured from straight up, so a target directly above gives 0 and leaves the arrow unturned.
    const float a = std::atan2(dy, dx) - std::numbers::pi_v<float> / 2;
    const float m = std::cos(a) / std::sin(a);
    float ax, ay;
    if (std::cos(a) > 0) {
        ax = -cy / m;
        ay = cy;
    } else {
        ax = cy / m;
        ay = -cy;
    }
    // The top or bottom edge was assumed, so a point too far sideways moves to a side edge. With
    // half sizes 500 by 1000 and an offset of (1000, 1000), m is -1 and ax 1000, which becomes
    // (500, 500).
    if (ax > cx) {
        ax = cx;
        ay = -cx * m;
    } else if (ax < -cx) {
        ax = -cx;
        ay = cx * m;
    }
    _uiArrow->setPosition({low.x + cx + ax, low.y + cy + ay, 0});
    _uiArrow->node().setEulerAngles({0, 0, a * 180 / std::numbers::pi_v<float>});
}
