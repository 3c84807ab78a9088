#pragma once

#include <memory>
#include <string>

struct GLFWwindow;

namespace frontend {

/// The game's desktop window: GLFW with an OpenGL ES 3.0 context, resizable,
/// portrait by default, vsync on.
class GameWindow {
public:
    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;

    /// Opens the window and makes its context current; null with `error` set when
    /// GLFW cannot start (no display) or the context cannot be made.
    static std::unique_ptr<GameWindow> Open(int width, int height, const std::string& title, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool shouldClose() const;
    /// Size of the drawable surface in pixels (differs from the window size on HiDPI screens).
    void FramebufferSize(int& width, int& height) const;
    void SwapBuffers();
    GLFWwindow* handle() const { return window; }

private:
    explicit GameWindow(GLFWwindow* w) : window(w) {}
    GLFWwindow* window;
};

}  // namespace frontend
