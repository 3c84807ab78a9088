/*
 * Opens the desktop window and ties GLFW's lifetime to it: Open starts the library, creates the
 * window and its context, and the destructor ends both. The GLFW error callback leaves its text in
 * one string shared by this code, which Open turns into its message when a step fails.
 */
#include "frontend/window/GameWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace frontend {

namespace {
std::string lastGlfwError;
void OnGlfwError(int code, const char* description) {
    lastGlfwError = description ? description : ("GLFW error " + std::to_string(code));
}
}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(int width, int height, const std::string& title, std::string& error) {
    glfwSetErrorCallback(OnGlfwError);
    lastGlfwError.clear();
    if (!glfwInit()) {
        error = lastGlfwError.empty() ? "glfwInit failed" : lastGlfwError;
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);  // frames are drawn offscreen and copied in
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window) {
        error = lastGlfwError.empty() ? "cannot create an OpenGL ES 3.0 window" : lastGlfwError;
        // glfwInit has succeeded by now and no GameWindow exists whose destructor would end GLFW,
        // so this path has to do it.
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    // The swap interval applies to the current context, so the context is made current first.
    glfwSwapInterval(1);
    return std::unique_ptr<GameWindow>(new GameWindow(window));
}

GameWindow::~GameWindow() {
    glfwDestroyWindow(window);
    glfwTerminate();
}

bool GameWindow::shouldClose() const { return glfwWindowShouldClose(window) != 0; }

void GameWindow::FramebufferSize(int& width, int& height) const { glfwGetFramebufferSize(window, &width, &height); }

void GameWindow::SwapBuffers() { glfwSwapBuffers(window); }

}  // namespace frontend
