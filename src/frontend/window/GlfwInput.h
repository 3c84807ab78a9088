#pragma once

#include <vector>

#include "platform/input/InputSource.h"

struct GLFWwindow;

namespace frontend {

/// The window's input as the engine sees it: the left mouse button is the
/// primary pointer (position in framebuffer pixels, origin bottom-left), the
/// vertical mouse wheel, and the keys the game reads (letters, digits, Escape, F12). Poll pumps GLFW's event
/// queue, so everything that happened before a frame is seen in that frame.
class GlfwInput : public platform::InputSource {
public:
    /// Takes over the window's mouse and key callbacks.
    explicit GlfwInput(GLFWwindow* window);
    ~GlfwInput() override;

    void Poll(platform::InputEvents& events) override;

private:
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnScroll(GLFWwindow* window, double x, double y);

    GLFWwindow* window;
    int presses = 0;
    int releases = 0;
    double wheel = 0;
    std::vector<platform::Key> keys;
};

}  // namespace frontend
