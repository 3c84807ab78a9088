#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

/// A light source. A directional light shines along its node's forward; a point
/// light shines from its node's position out to `range`.
class Light : public Component {
public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    /// Reach of a point light in world units.
    float range = 10.0f;
    bool castShadows = false;

    /// Listed in the scene's RenderRegistry while switched on.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
