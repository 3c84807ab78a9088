/*
 * Owns an offscreen framebuffer and copies its colour to memory, to the window or into another
 * target. Resize has to succeed before the rest is useful, as the size and the names stay zero
 * until then. Both blits leave the default framebuffer bound, so drawing on into a target needs
 * another Bind.
 */
#include "frontend/gl/RenderTarget.h"

#include <string>

#include "platform/core/Log.h"

namespace frontend {

RenderTarget::~RenderTarget() { Release(); }

// Zeroes what it deletes, so it can run again from Resize or the destructor without deleting
// twice.
void RenderTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    w = h = 0;
}

bool RenderTarget::Resize(int width, int height) {
    // A size of zero or less is refused before anything is released, so the buffers in place
    // survive it.
    if (width <= 0 || height <= 0) return false;
    if (fbo && width == w && height == h) return true;
    Release();
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        platform::Log::Error("Render target " + std::to_string(width) + "x" + std::to_string(height) +
                             " is incomplete (status " + std::to_string(status) + ")");
        // The size is stored only after the completeness check. A failure leaves the target empty
        // instead of half built, and the next Resize tries again.
        Release();
        return false;
    }
    w = width;
    h = height;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (!fbo) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows are written without padding, to match the w * h * 4 bytes reserved. The setting stays
    // in force after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

void RenderTarget::BlitToDefault(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BlitInto(const RenderTarget& other, int x, int y, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.fbo);
    // At equal size texels map one to one, so nearest copies them exactly; filtering is only for
    // scaling.
    const GLenum filter = width == w && height == h ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, w, h, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace frontend
