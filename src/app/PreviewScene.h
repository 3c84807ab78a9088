#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {
class Scene;
}

namespace app {

/// A stand-in scene for the window and the screenshot tool until the game's
/// levels exist: a ground plane, a few coloured boxes (one outlined in red), a
/// light, a camera from above at an angle, and a canvas with a title and a button
/// that recolours the boxes. Owns the meshes and materials it uses.
class PreviewScene {
public:
    /// Builds the scene's nodes into `scene`.
    void Build(platform::Scene& scene);

private:
    std::vector<std::unique_ptr<platform::Mesh>> meshes;
    std::vector<std::unique_ptr<platform::Material>> materials;
};

}  // namespace app
