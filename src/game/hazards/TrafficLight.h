#pragma once

#include <memory>

#include "game/road/ITrafficLight.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
class Material;
class MeshRenderer;
class Node;
class Text;
}  // namespace platform

class CarSlot;

/// A traffic light at one road slot, alternating red and green every `timeCooldown`
/// seconds of game time. Without a slot it is decoration and keeps its first colour.
class TrafficLight : public platform::Component, public ITrafficLight {
public:
    /// Length of each red or green phase, seconds.
    float timeCooldown = 10;
    /// The slot the light controls; none for a decorative light.
    platform::Ref<CarSlot> slot;
    /// Countdown number.
    platform::Ref<platform::Text> text;
    /// Remaining share of the phase (radial fill).
    platform::Ref<platform::Image> fillImage;
    platform::Ref<platform::Image> colorImage;
    /// The sign carrying the three widgets, turned to the camera.
    platform::Ref<platform::Node> canvasTransform;
    /// Floor marking.
    platform::Ref<platform::MeshRenderer> floorMeshRenderer;
    std::shared_ptr<platform::Material> redMat;
    std::shared_ptr<platform::Material> greenMat;
    /// The main camera's node, found at start.
    platform::Ref<platform::Node> cam;
    /// Seconds left in the current phase.
    float counter = 0;
    /// Current state; its editor value is the first phase.
    bool IsGreen = false;

    /// Refreshes the sign's turn, the floor and the colour image without advancing time.
    void UpdateInEditMode();
    /// Advances the phase by this frame's game time and refreshes the look.
    void UpdateLight();

    bool ShowsGreen() const override { return IsGreen; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindCamera();
    void FaceCamera();
    void ApplyFloorMaterial();
};
