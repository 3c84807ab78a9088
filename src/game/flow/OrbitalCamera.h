#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// The component on the main camera that frames each level: while play input is
/// open it sits on a sphere of radius `distance` around `target`, at a fixed
/// heading and elevation, looking at the target. Framing is the level's content;
/// the player never moves the camera.
class OrbitalCamera : public platform::Component {
public:
    /// Debug read-outs of position, rotation and distance.
    platform::Ref<platform::Text> t1;
    platform::Ref<platform::Text> t2;
    platform::Ref<platform::Text> t3;
    /// The point orbited and looked at.
    platform::Ref<platform::Node> target;
    /// Current distance from the target, world units.
    float distance = 10;
    /// Pitch limits, degrees.
    float minYAngle = -20;
    float maxYAngle = 80;
    /// Heading about the vertical axis and elevation, degrees.
    float yaw = 0;
    float pitch = 0;
    /// Pins the pitch to minYAngle.
    bool is3DLocked = false;
    /// The level's zoom; distance stays within 0.5 and 1.5 times it.
    float mainDistance = 0;

    /// Set by the level tutorials while they show a hand prompt; the camera's own
    /// placement does not depend on it.
    static inline bool IsLocked = false;

    /// The camera component: the one created last, else the first in the scene.
    static OrbitalCamera* Instance();

    /// Frames a new level: orbit `target` at `zoom`, starting from `startPos`'s pose when given.
    void Init(platform::Node* target, float zoom, platform::Node* startPos);
    /// Flips is3DLocked; it takes effect at the next Init or start-up.
    void ToggleLock();
    /// Turns the heading towards the world point `_target` (horizontally) and places the camera.
    void SetYawDirection(const glm::vec3& _target);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    /// pitch := the camera's x rotation (0 to 360) clamped to the pitch limits.
    void ApplyPitchLimit();
    /// Puts the camera at the current pitch, yaw and distance from the target, looking at it.
    void Place();
};
