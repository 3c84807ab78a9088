#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace platform {

/// Shakes the picture of the camera on its node: a trauma level (0 to 1) raised by
/// AddTrauma falls back to 0 in real time, and its square sets how far the drawn view
/// turns and moves (Camera::drawTilt, drawOffset), along smooth wobbles at
/// `frequency`. Only the picture shakes: the camera's pose, and with it every ray and
/// projection the game makes, stays where it is.
class CameraShake : public Component {
public:
    /// Degrees about the camera's x, y and z axes at full trauma.
    glm::vec3 maxTilt{3.0f, 3.0f, 3.5f};
    /// World units along the camera's own axes at full trauma.
    glm::vec3 maxOffset{0.6f, 0.6f, 0.0f};
    /// Wobbles per second.
    float frequency = 18.0f;
    /// Trauma lost per second of real time.
    float decay = 1.5f;

    /// Raises the trauma by `amount` (it stays within 0 to 1).
    void AddTrauma(float amount);
    float trauma() const { return level; }
    /// Ends the shake at once.
    void Stop();

    void LateUpdate() override;
    void OnDisable() override;
    /// Moves the shake on by `realDelta` seconds and sets the camera's drawn view.
    void Advance(float realDelta);

private:
    float level = 0;
    double clock = 0;
    bool shaking = false;
};

}  // namespace platform
