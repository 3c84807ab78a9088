#pragma once

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

/// Draws a static mesh with the node's world transform.
class MeshRenderer : public Renderer {
public:
    Ref<Mesh> mesh;
};

}  // namespace platform
