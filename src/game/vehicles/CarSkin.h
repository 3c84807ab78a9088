#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailEmitter.h"

/// The visible body of a car, made from a body template: mesh, arrows, ray origins,
/// wheels, doors and skid-mark trails. The crash damage lands with crashes.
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
};
