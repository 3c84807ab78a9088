/*
 * Draws particle emitters as instanced sprites, streaks or lit boxes. Each frame Draw has Fill
 * append every emitter's particles to one array, streams that to the shared instance buffer, and
 * goes over the emitters twice, boxes first, pointing the instance attributes at each emitter's
 * stretch with BindInstances. Both shaders read the same three vec4s per particle, but the last
 * one holds velocity and stretch for a streak and a rotation for a box. The order of the emitter
 * list must not change between filling and drawing, since offsets are counted from it.
 */
#include "frontend/gl/ParticleRenderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/gl/StreamBuffer.h"
#include "platform/render/ParticleEmitter.h"

namespace frontend {

namespace {

// Corners run from -1 to 1, so a sprite is as wide as its size. A streak of size 2 at speed 10
// with stretch 0.05 reaches 1 + 0.5 = 1.5 each way along its flight and 0.4 to each side. A
// particle at rest has no flight direction and one heading straight for the eye has no side, so
// the camera's axes stand in.
const char* spriteVertexSource = R"(#version 300 es
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uEye;
uniform mediump int uStreak;
layout(location = 0) in vec3 aCorner;
layout(location = 2) in vec4 aCentre;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aExtra;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vec3 c = aCentre.xyz;
    float halfSize = aCentre.w * 0.5;
    vec3 world;
    if (uStreak == 1) {
        // Long along the flight, thin across it, turned to face the eye.
        vec3 v = aExtra.xyz;
        float speed = length(v);
        vec3 along = speed > 1e-4 ? v / speed : uUp;
        vec3 side = cross(along, normalize(uEye - c));
        float sideLength = length(side);
        side = sideLength > 1e-4 ? side / sideLength : uRight;
        world = c + along * aCorner.y * (halfSize + speed * aExtra.w) + side * aCorner.x * halfSize * 0.4;
    } else {
        // Drawn a radius nearer the eye, so a big puff on the road is not cut off by it.
        world = c + (uRight * aCorner.x + uUp * aCorner.y) * halfSize + normalize(uEye - c) * halfSize;
    }
    vColor = aColor;
    vCorner = aCorner.xy;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A round sprite fades with the squared distance from its centre: 0.75 at half the radius and
// nothing from the full radius on, which hides the quad's corners. A streak fades to nothing at
// its sides but keeps 0.4 at its ends.
const char* spriteFragmentSource = R"(#version 300 es
precision mediump float;
uniform mediump int uStreak;
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float shape = uStreak == 1 ? (1.0 - abs(vCorner.x)) * (1.0 - 0.6 * abs(vCorner.y))
                               : clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * shape);
}
)";

// Corners lie at half a unit, so the size is the box's edge length. Rotate expects a unit
// quaternion, and uToLight must have unit length for the light to stay between 0.55 and 1.
const char* boxVertexSource = R"(#version 300 es
uniform mat4 uViewProj;
uniform vec3 uToLight;
layout(location = 0) in vec3 aCorner;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aCentre;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aExtra;
out vec4 vColor;
vec3 Rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
void main() {
    vec3 world = aCentre.xyz + Rotate(aExtra, aCorner * aCentre.w);
    float light = 0.55 + 0.45 * max(dot(Rotate(aExtra, aNormal), uToLight), 0.0);
    vColor = vec4(aColor.rgb * light, aColor.a);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* boxFragmentSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Two triangles over the corners (-1, -1) to (1, 1).
const float quadCorners[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};

// A unit box: six faces of two triangles, each vertex its corner and face normal.
std::vector<float> BoxVertices() {
    std::vector<float> v;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), w(0);
            n[axis] = side;
            u[(axis + 1) % 3] = 1;
            w[(axis + 2) % 3] = 1;
            // The corners run the same way round on both sides of an axis, so opposite faces wind
            // differently seen from outside. Draw turns culling off, so both show.
            const glm::vec3 corners[4] = {n * 0.5f - u * 0.5f - w * 0.5f, n * 0.5f + u * 0.5f - w * 0.5f,
                                          n * 0.5f + u * 0.5f + w * 0.5f, n * 0.5f - u * 0.5f + w * 0.5f};
            // Six faces of six vertices make the 36 that Draw asks for, at six floats each.
            for (int i : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {corners[i].x, corners[i].y, corners[i].z, n.x, n.y, n.z});
        }
    }
    return v;
}

}  // namespace

// Needs a current GL context. The vertex arrays keep the fixed corner data for good, while their
// instance pointers are set anew before each draw.
ParticleRenderer::ParticleRenderer()
    : spriteProgram("particle-sprite", spriteVertexSource, spriteFragmentSource),
      boxProgram("particle-box", boxVertexSource, boxFragmentSource) {
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadBuffer);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof quadCorners, quadCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenVertexArrays(1, &boxVao);
    glGenBuffers(1, &boxBuffer);
    glBindVertexArray(boxVao);
    glBindBuffer(GL_ARRAY_BUFFER, boxBuffer);
    const std::vector<float> box = BoxVertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.size() * sizeof(float)), box.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    for (GLuint vao : {quadVao, boxVao}) {
        glBindVertexArray(vao);
        for (GLuint location = 2; location <= 4; ++location) {
            glEnableVertexAttribArray(location);
            // These advance once per particle instead of once per corner.
            glVertexAttribDivisor(location, 1);
        }
    }
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteBuffers(1, &boxBuffer);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteVertexArrays(1, &boxVao);
}

// Appends twelve floats per particle: position and size, colour, then the extra four. Draw's
// offsets and the stride in BindInstances count in kFloats, so the three must change together.
void ParticleRenderer::Fill(const platform::ParticleEmitter& emitter) {
    using Shape = platform::ParticleEmitter::Shape;
    for (const platform::ParticleEmitter::Particle& p : emitter.particles()) {
        const platform::Color c = emitter.ColorOf(p);
        float extra[4] = {0, 0, 0, 0};
        if (emitter.shape == Shape::Streak) {
            extra[0] = p.velocity.x, extra[1] = p.velocity.y, extra[2] = p.velocity.z, extra[3] = emitter.stretch;
        } else if (emitter.shape == Shape::Cube) {
            // The angle is in degrees and the axis must have unit length for the quaternion to be
            // a pure rotation. Its parts are written as x, y, z, w, the order the shader's Rotate
            // reads.
            const glm::quat q = glm::angleAxis(glm::radians(p.angle), p.axis);
            extra[0] = q.x, extra[1] = q.y, extra[2] = q.z, extra[3] = q.w;
        }
        data.insert(data.end(), {p.position.x, p.position.y, p.position.z, emitter.SizeOf(p), c.r, c.g, c.b, c.a,
                                 extra[0], extra[1], extra[2], extra[3]});
    }
}

// The vertex array to draw must already be bound, as the pointers are stored in it. At twelve
// floats a particle, an emitter that follows one of five particles starts at float 60, byte 240.
void ParticleRenderer::BindInstances(std::size_t firstFloat) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, kFloats * sizeof(float),
                              reinterpret_cast<void*>((firstFloat + 4 * i) * sizeof(float)));
}

void ParticleRenderer::Draw(const std::vector<const platform::ParticleEmitter*>& emitters,
                            const glm::mat4& viewProjection, const glm::mat4& view, const glm::vec3& eye,
                            const glm::vec3& toLight, RenderStats& stats) {
    using Shape = platform::ParticleEmitter::Shape;
    data.clear();
    for (const platform::ParticleEmitter* e : emitters) Fill(*e);
    // Returns before any render state is touched; if either program is unusable, neither kind of
    // particle is drawn.
    if (data.empty() || !spriteProgram.valid() || !boxProgram.valid()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    StreamToBoundArrayBuffer(data.data(), data.size() * sizeof(float), instanceCapacity);

    // glm indexes by column first, so these pick the first two rows of the view rotation: the
    // camera's right and up in world space.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Boxes first, writing depth like any solid; then the sprites over them.
    for (int pass = 0; pass < 2; ++pass) {
        // Restarts for each pass and moves on past skipped emitters too, since their particles
        // also take up room in the buffer.
        std::size_t first = 0;
        for (const platform::ParticleEmitter* e : emitters) {
            const auto count = static_cast<GLsizei>(e->particles().size());
            const std::size_t start = first;
            first += static_cast<std::size_t>(count) * kFloats;
            const bool box = e->shape == Shape::Cube;
            if (count == 0 || box != (pass == 0)) continue;
            const bool additive = e->blend == platform::ParticleEmitter::Blend::Additive;
            // Additive light keeps all that is behind it, while normal blending dims it. Grey 0.8
            // at alpha 0.25 over 0.4 gives 0.2 + 0.4 = 0.6 when additive and 0.2 + 0.3 = 0.5
            // otherwise. The target's alpha is blended the same way for both.
            glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            // Sprites are tested against depth but do not write it, or the clear rim of one would
            // cut out those drawn behind it later. They are not sorted: they blend in list order.
            glDepthMask(box ? GL_TRUE : GL_FALSE);
            const ShaderProgram& program = box ? boxProgram : spriteProgram;
            program.Use();
            glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
            if (box) {
                glUniform3fv(program.Uniform("uToLight"), 1, glm::value_ptr(toLight));
            } else {
                glUniform3fv(program.Uniform("uRight"), 1, glm::value_ptr(right));
                glUniform3fv(program.Uniform("uUp"), 1, glm::value_ptr(up));
                glUniform3fv(program.Uniform("uEye"), 1, glm::value_ptr(eye));
                glUniform1i(program.Uniform("uStreak"), e->shape == Shape::Streak ? 1 : 0);
            }
            glBindVertexArray(box ? boxVao : quadVao);
            BindInstances(start);
            glDrawArraysInstanced(GL_TRIANGLES, 0, box ? 36 : 6, count);
            ++stats.drawCalls;
            stats.objects += count;
            stats.triangles += (box ? 12 : 2) * count;
        }
    }
    glBindVertexArray(0);
    // Depth writes must come back on, because a later depth clear obeys this mask too. Blending
    // and culling are set to fixed values, not to what the caller had, and the depth test stays
    // on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace frontend
