#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace platform {

/// The look of the scene around its objects: distance fog and the sky. The renderer
/// uses the first active one in the scene; without one there is no fog and a grey sky.
class RenderSettings : public Component {
public:
    /// Linear fog by depth from the camera: none up to `fogStartDistance`, all
    /// `fogColor` from `fogEndDistance` on (world units). Materials may turn it off.
    bool fog = false;
    Color fogColor{0.75f, 0.82f, 0.90f, 1};
    float fogStartDistance = 60;
    float fogEndDistance = 200;
    /// The sky as a cube map (a Texture with `cube` set), which sky reflections show.
    Ref<Texture> skybox;

    /// Listed in the scene's RenderRegistry while switched on.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
