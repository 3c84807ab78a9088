#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

/// A coloured band drawn around the silhouette of the renderers on this node and
/// below it, while the component is enabled (the `enabled` flag switches it).
class Outline : public Component {
public:
    Color color = Color::white();
    /// Band width in screen pixels.
    float width = 2.0f;

    /// Listed in the scene's RenderRegistry while switched on.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
