/*
 * Turns GLFW's callbacks and polled state into one InputEvents per Poll. The callbacks find their
 * object through the window's user pointer and add to the press, release, wheel and key totals.
 * Poll pumps the event queue, which runs them, then hands the totals over and empties them, so an
 * event is reported once.
 */
#include "frontend/window/GlfwInput.h"

#include <optional>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace frontend {

namespace {
std::optional<platform::Key> KeyOf(int key) {
    // Works by offset: GLFW_KEY_C lies two past GLFW_KEY_A, so it gives the key two past Key::A.
    // The letters and digits in platform::Key must therefore stay consecutive and in order.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<platform::Key>(static_cast<int>(platform::Key::A) + key - GLFW_KEY_A);
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<platform::Key>(static_cast<int>(platform::Key::Digit0) + key - GLFW_KEY_0);
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9)
        return static_cast<platform::Key>(static_cast<int>(platform::Key::Digit0) + key - GLFW_KEY_KP_0);
    if (key == GLFW_KEY_ESCAPE) return platform::Key::Escape;
    if (key == GLFW_KEY_F12) return platform::Key::F12;
    return std::nullopt;
}
}  // namespace

GlfwInput::GlfwInput(GLFWwindow* w) : window(w) {
    // The window keeps this raw address, so the object must stay where it is until the destructor
    // clears it.
    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetKeyCallback(window, OnKey);
    glfwSetScrollCallback(window, OnScroll);
}

GlfwInput::~GlfwInput() {
    glfwSetMouseButtonCallback(window, nullptr);
    glfwSetKeyCallback(window, nullptr);
    glfwSetScrollCallback(window, nullptr);
    glfwSetWindowUserPointer(window, nullptr);
}

void GlfwInput::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    auto* self = static_cast<GlfwInput*>(glfwGetWindowUserPointer(window));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    // Counted, not flagged: a press and release inside one pump both reach Poll, although the
    // button already reads as up.
    if (action == GLFW_PRESS) ++self->presses;
    if (action == GLFW_RELEASE) ++self->releases;
}

void GlfwInput::OnKey(GLFWwindow* window, int key, int, int action, int) {
    auto* self = static_cast<GlfwInput*>(glfwGetWindowUserPointer(window));
    if (!self || action != GLFW_PRESS) return;  // repeats are not new presses
    if (auto k = KeyOf(key)) self->keys.push_back(*k);
}

void GlfwInput::OnScroll(GLFWwindow* window, double, double y) {
    if (auto* self = static_cast<GlfwInput*>(glfwGetWindowUserPointer(window))) self->wheel += y;
}

void GlfwInput::Poll(platform::InputEvents& events) {
    glfwPollEvents();
    events.pointerDown = glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    events.pointerPresses = presses;
    events.pointerReleases = releases;
    presses = releases = 0;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    // Cursor positions are in window units from the top-left; screen points are
    // framebuffer pixels from the bottom-left.
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    // Example: a 540x960 window with a 1080x1920 framebuffer has scale 2, so cursor (100, 200)
    // becomes (200, 1920 - 400) = (200, 1520).
    const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    events.hasPosition = true;
    events.pointerPosition = {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
    events.wheel = static_cast<float>(wheel);
    wheel = 0;
    // A moved-from vector has unspecified contents, hence the explicit clear.
    events.keysPressed = std::move(keys);
    keys.clear();
}

}  // namespace frontend
