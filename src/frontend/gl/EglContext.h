#pragma once

#include <memory>
#include <string>

namespace frontend {

/// An OpenGL ES 3 context with no window and no X server (Mesa's surfaceless
/// platform): drawing goes into framebuffer objects. For screenshots, render tests
/// and benchmarks.
class EglContext {
public:
    /// A context made current on this thread, or null with `error` saying why.
    static std::unique_ptr<EglContext> Create(std::string& error);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

private:
    EglContext() = default;
    void* display = nullptr;
    void* context = nullptr;
};

}  // namespace frontend
