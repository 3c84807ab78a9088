#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailEmitter.h"

/// The visible body of a car, made from a body template: mesh, arrows, ray origins,
/// wheels, doors and skid-mark trails. A crash dents the side that was hit and
/// throws the wheels and doors of that side.
class CarSkin : public platform::Component {
public:
    /// Tilted forwards and backwards by the stop, brake and accelerate animations.
    platform::Ref<platform::Node> meshRotateParent;
    /// Body mesh with eight crash blend shapes, indices 0 to 7.
    platform::Ref<platform::SkinnedMeshRenderer> skinnedMeshRenderer;
    /// Holder of the direction arrows; hidden on crash.
    platform::Ref<platform::Node> SelectorParent;
    /// The flat shadow under the car; hidden on crash.
    platform::Ref<platform::Node> shadowPlane;
    /// Highlight around the body.
    platform::Ref<platform::Outline> Outline;
    /// Detachable doors, indexed like `wheels`.
    std::vector<platform::Ref<platform::Node>> doors;
    /// Entries 0 and 1 are the steered front wheels.
    std::vector<platform::Ref<platform::Node>> wheels;
    /// Arrows over the car, indexed by Direction.
    std::vector<platform::Ref<platform::Node>> directions;
    /// Origins of the look-ahead rays; each ray runs along its node's forward.
    std::vector<platform::Ref<platform::Node>> rayTransforms;
    /// Skid marks, emitting while the car brakes.
    std::vector<platform::Ref<platform::TrailEmitter>> trails;
    /// Index of the front-right wheel and door.
    int frontRight = 0;

    static constexpr int frontLeft = 1;
    static constexpr int backRight = 2;
    static constexpr int backLeft = 3;

    /// Switches the outline on, 6 pixels wide, in `color`.
    void SetOutline(const platform::Color& color);
    void HideOutline();

    /// Damage from a crash against `other`: hides the arrows, shadow and outline, then
    /// dents and throws parts on the side facing `other`.
    void Crash(platform::Node& other);
    /// Side angle of `target` seen from `self`, degrees in [0, 360): the signed angle
    /// from the node's forward to the flat direction of the target, plus 22.5, so that
    /// each 45-degree sector of the crash table is centred on its side.
    static float GetYawToTarget(const platform::Node& self, const glm::vec3& target);
    /// Tweens blend shape `index` to full weight over 0.05 s.
    void DeformMesh(int index);
    /// Detaches wheel `index` under the level's node and flings it; a part thrown
    /// before stays where it is.
    void ThrowWheel(int index);
    void ThrowDoor(int index);

private:
    /// Spins are drawn per axis from [spinMin, spinMax], radians per second.
    void ThrowPart(const std::vector<platform::Ref<platform::Node>>& parts, int index, int spinMin, int spinMax);
};
