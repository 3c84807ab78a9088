#pragma once

#include <memory>

#include "platform/math/Color.h"

namespace platform {

class Node;
class Texture;

/// Draws still pictures of node trees offscreen, for the interface (a car body on its
/// skin button). The frontend implements it and installs it where it can draw; until
/// then (headless runs, tests) there is none and callers keep their stand-in pictures.
class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;

    /// A `width` × `height` picture of a copy of `tree` (a template's tree, in no scene):
    /// seen from the front right and above, framed to its meshes, lit by a sun, on
    /// `background`. Fills `into` with the pixels; false when nothing could be drawn.
    virtual bool Draw(const Node& tree, const Color& background, int width, int height, Texture& into) = 0;

    /// The installed renderer, or null.
    static PictureRenderer* current();
    /// Installs one; null removes it (as does every static reset).
    static void Install(std::shared_ptr<PictureRenderer> renderer);
};

}  // namespace platform
