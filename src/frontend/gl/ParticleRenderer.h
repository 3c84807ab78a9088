#pragma once

#include <cstddef>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "frontend/gl/RenderStats.h"
#include "frontend/gl/ShaderProgram.h"

namespace platform {
class ParticleEmitter;
}

namespace frontend {

/// Draws particle emitters: one instanced call per emitter, sprites facing the
/// camera (round or stretched along their flight) and small lit boxes. After the
/// scene's surfaces, depth-tested; sprites leave the depth buffer alone. The instance
/// data is one buffer kept across frames, so a steady frame allocates nothing.
class ParticleRenderer {
public:
    ParticleRenderer();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    /// `view` is the drawn view (world to camera), `eye` the drawn camera position and
    /// `toLight` the unit direction towards the main light.
    void Draw(const std::vector<const platform::ParticleEmitter*>& emitters, const glm::mat4& viewProjection,
              const glm::mat4& view, const glm::vec3& eye, const glm::vec3& toLight, RenderStats& stats);

private:
    /// Floats per particle: centre and size, colour, and a shape's extra (a streak's
    /// velocity and stretch, a box's rotation as a quaternion).
    static constexpr int kFloats = 12;
    void Fill(const platform::ParticleEmitter& emitter);
    void BindInstances(std::size_t firstFloat);

    ShaderProgram spriteProgram;
    ShaderProgram boxProgram;
    GLuint quadVao = 0, quadBuffer = 0;
    GLuint boxVao = 0, boxBuffer = 0;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    std::vector<float> data;
};

}  // namespace frontend
