#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace frontend {

/// A linked GLSL ES 3.00 program. Compile and link errors go to the log with the
/// program's name; a failed program reads as invalid and draws nothing.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool valid() const { return program != 0; }
    GLuint id() const { return program; }
    void Use() const { glUseProgram(program); }
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(program, uniformName); }

private:
    GLuint program = 0;
};

}  // namespace frontend
