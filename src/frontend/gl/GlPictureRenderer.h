#pragma once

#include "frontend/gl/RenderTarget.h"
#include "frontend/gl/SceneRenderer.h"
#include "frontend/gl/TextureCache.h"
#include "platform/render/PictureRenderer.h"

namespace frontend {

/// Draws pictures of node trees with the scene renderer into a target of its own:
/// the tree is copied into a scene of its own (its creation steps build its meshes)
/// with a camera framing its meshes and a sun, drawn once and read back. Needs the
/// current GL ES 3 context the game's frames use; leaves the target it found bound.
class GlPictureRenderer : public platform::PictureRenderer {
public:
    GlPictureRenderer();

    bool Draw(const platform::Node& tree, const platform::Color& background, int width, int height,
              platform::Texture& into) override;

private:
    TextureCache textures;
    SceneRenderer sceneRenderer;
    RenderTarget target;
};

}  // namespace frontend
