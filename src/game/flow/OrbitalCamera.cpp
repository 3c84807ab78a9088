/*
 * Holds the camera at a heading, pitch and distance from a target and turns it to look there. Init
 * or Start takes the angles from the node, and LateUpdate places the camera again each frame while
 * input is open. Without a target nothing is placed.
 */
#include "game/flow/OrbitalCamera.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "game/services/SceneInstance.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/math/Rotation.h"
#include "platform/math/VectorMath.h"

using platform::Ref;

namespace {

Ref<OrbitalCamera> instance;
platform::StaticReset reset([] {
    instance.Reset();
    OrbitalCamera::IsLocked = false;
});

std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

}  // namespace

OrbitalCamera* OrbitalCamera::Instance() { return SceneInstance(instance); }

void OrbitalCamera::Awake() { instance = this; }

void OrbitalCamera::Start() {
    if (!target) return;
    yaw = node().eulerAngles().y;
    ApplyPitchLimit();
}

void OrbitalCamera::Init(platform::Node* newTarget, float zoom, platform::Node* startPos) {
    // The start pose must be applied before the angles are read below, or the level would open
    // with the previous view's heading and pitch.
    if (startPos) {
        platform::Log::Debug("startPos", this);
        node().SetPositionAndRotation(startPos->position(), startPos->rotation());
    }
    target = newTarget;
    mainDistance = zoom;
    distance = zoom;
    yaw = node().eulerAngles().y;
    ApplyPitchLimit();
}

void OrbitalCamera::ToggleLock() { is3DLocked = !is3DLocked; }

void OrbitalCamera::SetYawDirection(const glm::vec3& _target) {
    if (!target) return;
    const glm::vec3 offset = _target - target->position();
    glm::vec3 flat{offset.x, 0, offset.z};
    // A point almost straight above or below the target gives no heading, and normalizing a zero
    // vector would yield NaN.
    if (glm::dot(flat, flat) < 0.0001f) return;
    flat = glm::normalize(flat);
    // Measured from +z towards +x: an offset of (1, 0, 0) gives 90 degrees, (0, 0, 1) gives 0.
    yaw = glm::degrees(std::atan2(flat.x, flat.z));
    Place();
}

void OrbitalCamera::LateUpdate() {
    if (TrafficController::IsInputsBlocked || !target) return;
    distance = platform::Clamp(distance, 0.5f * mainDistance, 1.5f * mainDistance);
    Place();
    if (t1) t1->text = "position: \n" + platform::ToString(node().position());
    if (t2) t2->text = "rotation: \n" + platform::ToString(node().eulerAngles());
    if (t3) t3->text = "zoom: " + FloatText(distance);
}

void OrbitalCamera::ApplyPitchLimit() {
    // When locked, both limits are equal, so the clamp can return only minYAngle.
    const float upper = is3DLocked ? minYAngle : maxYAngle;
    pitch = platform::Clamp(node().eulerAngles().x, minYAngle, upper);
}

void OrbitalCamera::Place() {
    const glm::quat rotation = platform::QuaternionFromEuler({pitch, yaw, 0});
    const glm::vec3 focus = target->position();
    // Steps back from the focus along the view direction: with zero angles and distance 10 the
    // camera sits at z - 10.
    node().setPosition(focus - rotation * glm::vec3(0, 0, 1) * distance);
    node().LookAt(focus);
}
