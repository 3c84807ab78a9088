#pragma once

#include <memory>
#include <string>

namespace frontend {

/// The page's canvas with a WebGL 2 context made current on it. The page sizes the
/// canvas (CSS box and drawing buffer); the game reads the drawing buffer's size
/// every frame.
class WebCanvas {
public:
    /// Null with `error` set when the browser has no WebGL 2.
    static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// The drawing buffer's size in pixels.
    void FramebufferSize(int& width, int& height) const;
    const std::string& selector() const { return target; }

private:
    WebCanvas(std::string selector, int context) : target(std::move(selector)), context(context) {}
    std::string target;
    int context = 0;
};

}  // namespace frontend
