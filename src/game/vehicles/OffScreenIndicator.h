#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

/// Marks a tracked object: a marker over it while it is on screen, an arrow at the
/// screen border pointing towards it while it is off screen. Lives on an interface
/// layer drawn in screen pixels.
class OffScreenIndicator : public platform::Component {
public:
    /// The border arrow.
    platform::Ref<platform::RectTransform> _uiArrow;
    /// The on-screen marker.
    platform::Ref<platform::RectTransform> _uiIndicator;
    platform::Ref<platform::Node> _trackingObject;

    /// Hides both the arrow and the marker.
    void Hide();
    /// UpdateOffscrenIndicator at the tracked object's current position.
    void UpdateInsatant();
    /// Places the marker over a world position seen by the main camera, or the
    /// border arrow pointing from the screen centre towards it.
    void UpdateOffscrenIndicator(const glm::vec3& position);
};
