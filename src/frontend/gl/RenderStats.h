#pragma once

namespace frontend {

/// What one frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    /// Scene objects drawn (an instanced draw of 40 boxes counts 40).
    int objects = 0;
    int triangles = 0;
    /// Draw calls of the interface alone (included in drawCalls).
    int uiDrawCalls = 0;
    /// Variants of the scene shader drawn with.
    int shaderVariants = 0;
};

}  // namespace frontend
