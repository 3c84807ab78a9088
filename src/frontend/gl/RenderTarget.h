#pragma once

#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

namespace frontend {

/// A framebuffer object with an RGBA8 colour buffer and a depth-stencil buffer.
/// Every frame is drawn into one, so the last frame can be read back at any time
/// (a capture asked for in the middle of the next frame still finds it).
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the buffers when the size changed; false when the driver refuses.
    bool Resize(int w, int h);
    void Bind() const;
    int width() const { return w; }
    int height() const { return h; }
    GLuint framebuffer() const { return fbo; }
    /// RGBA pixels of the colour buffer, bottom row first.
    std::vector<std::uint8_t> ReadPixels() const;
    /// Copies the colour buffer to the default framebuffer (the window), scaled to fit.
    void BlitToDefault(int windowWidth, int windowHeight) const;
    /// Copies the colour buffer into the rectangle (x, y, width, height) of `other`.
    void BlitInto(const RenderTarget& other, int x, int y, int width, int height) const;

private:
    void Release();
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

}  // namespace frontend
