/*
 * Projects a world position through the main camera and shows one of two interface elements for
 * it: the marker at the projected point, or the arrow on the screen border. Showing one hides the
 * other. Nothing here runs by itself each frame; a caller asks for each update or hide.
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
    if (!camera || !_uiArrow || !_uiIndicator) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(position);
    const float width = static_cast<float>(platform::Screen::width());
    const float height = static_cast<float>(platform::Screen::height());

    if (screen.z > 0 && screen.x > 0 && screen.x < width && screen.y > 0 && screen.y < height) {
        _uiIndicator->setPosition(screen);
        _uiIndicator->node().setRotation(glm::quat(1, 0, 0, 0));
        _uiIndicator->node().SetActive(true);
        _uiArrow->node().SetActive(false);
        return;
    }

    _uiIndicator->node().SetActive(false);
    _uiArrow->node().SetActive(true);
    const float cx = width / 2;
    const float cy = height / 2;
    float dx = screen.x - cx;
    float dy = screen.y - cy;
    // Behind the camera the projection is mirrored through the centre.
    if (screen.z < 0) {
        dx = -dx;
        dy = -dy;
    }
    // Measured counterclockwise from straight up: 0 is up, -90 degrees is right. That makes m
    // equal to -dy/dx.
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
    // The line left through a side before reaching the top or bottom edge, so follow it back to
    // that side. On a 1000 x 600 screen, dx = 1000 and dy = 300 give m = -0.3 and ax = 1000, cut
    // to 500 with ay = 150.
    if (ax > cx) {
        ax = cx;
        ay = -cx * m;
    } else if (ax < -cx) {
        ax = -cx;
        ay = cx * m;
    }
    _uiArrow->setPosition({cx + ax, cy + ay, 0});
    _uiArrow->node().setEulerAngles({0, 0, a * 180 / std::numbers::pi_v<float>});
}
