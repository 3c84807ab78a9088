#pragma once

#include <glm/vec2.hpp>

#include "platform/render/Texture.h"

namespace platform {

/// A picture for UI images: a texture (a file under content/ or generated pixels)
/// with a pivot. Its size is the texture's size in pixels.
class Sprite : public Texture {
public:
    /// Pivot in pixels from the lower-left corner.
    glm::vec2 pivot{0, 0};

    glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    /// The pivot as a fraction of the size; the centre for an empty sprite.
    glm::vec2 normalizedPivot() const;
};

}  // namespace platform
