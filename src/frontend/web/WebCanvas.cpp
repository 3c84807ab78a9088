/*
 * Creates a WebGL 2 context on the canvas a selector names, makes it current and hands it to a
 * WebCanvas, which destroys it at the end of its life.
 */
#include "frontend/web/WebCanvas.h"

#include <emscripten/html5.h>

namespace frontend {

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    // Frames are drawn into an offscreen target and copied in, as on desktop.
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    // Emscripten returns a positive handle on success and zero or a negative code on failure.
    if (context <= 0) {
        error = "this browser has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    return std::unique_ptr<WebCanvas>(new WebCanvas(selector, static_cast<int>(context)));
}

WebCanvas::~WebCanvas() { emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context)); }

void WebCanvas::FramebufferSize(int& width, int& height) const {
    // Zeroed first, so a failed query reads as 0 × 0 rather than as leftovers.
    width = height = 0;
    emscripten_get_canvas_element_size(target.c_str(), &width, &height);
}

}  // namespace frontend
