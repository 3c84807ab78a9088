/*
 * Turns a mesh into one interleaved vertex buffer and one index buffer, and points a vertex array
 * at them. Upload settles the normals first, because the smooth normals, the computed tangents and
 * each range's flat flag are worked out from them; it then packs the vertices and filters the
 * triangles into one index range per sub-mesh. Bind adds the per-instance attributes from a buffer
 * the caller owns and leaves the vertex array bound for the draw. Construction, upload, binding
 * and destruction all need a current GL context.
 */
#include "frontend/gl/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "frontend/gl/InstanceLayout.h"

namespace frontend {

namespace {

// 3 + 3 + 2 + 4 + 3 + 4 floats; the values array and the attribute offsets in Upload must follow
// this order.
constexpr std::size_t floatsPerVertex = 19;   // position, normal, uv, colour, smooth normal, tangent

// Per-triangle tangents from the uv gradients, summed per vertex and made
// orthogonal to the normal; the sign says whether v runs along cross(n, t).
std::vector<glm::vec4> TangentsFor(const platform::Mesh& mesh, const std::vector<glm::vec3>& pos,
                                   const std::vector<glm::vec3>& normals) {
    const std::size_t n = pos.size();
    std::vector<glm::vec3> tan(n, glm::vec3(0)), bitan(n, glm::vec3(0));
    if (mesh.uvs.size() == n) {
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const auto a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            const glm::vec3 e1 = pos[b] - pos[a], e2 = pos[c] - pos[a];
            const glm::vec2 d1 = mesh.uvs[b] - mesh.uvs[a], d2 = mesh.uvs[c] - mesh.uvs[a];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // A triangle whose uvs span no area has no tangent direction, and dividing by its
            // determinant would spread infinities to its vertices. With uv edges (1, 0) and (0, 1)
            // the determinant is 1, so tu is e1 and tv is e2.
            if (std::abs(det) < 1e-12f) continue;
            const glm::vec3 tu = (e1 * d2.y - e2 * d1.y) / det, tv = (e2 * d1.x - e1 * d2.x) / det;
            for (auto v : {a, b, c}) {
                tan[v] += tu;
                bitan[v] += tv;
            }
        }
    }
    std::vector<glm::vec4> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& nn = normals[i];
        glm::vec3 t = tan[i] - nn * glm::dot(nn, tan[i]);
        // Nothing is left without uvs or when the summed tangents cancel. Crossing with an axis
        // well away from the normal gives a usable direction: a normal of (0, 1, 0) takes the x
        // axis and yields (0, 0, 1). A zero normal ends at plain x.
        if (glm::length(t) < 1e-9f) {
            t = glm::cross(std::abs(nn.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), nn);
            if (glm::length(t) < 1e-9f) t = glm::vec3(1, 0, 0);
        }
        t = glm::normalize(t);
        // Mirrored uvs give -1. Without uvs the bitangent sum is zero, so the sign is +1.
        out[i] = glm::vec4(t, glm::dot(glm::cross(nn, t), bitan[i]) < 0 ? -1.0f : 1.0f);
    }
    return out;
}

}  // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
}

void GpuMesh::Upload(const platform::Mesh& mesh, const std::vector<glm::vec3>* positions,
                     const std::vector<glm::vec3>* normalsIn) {
    const std::vector<glm::vec3>& pos = positions ? *positions : mesh.vertices;
    const std::size_t n = pos.size();
    // A replacement list of the wrong length is ignored in favour of the mesh's own normals, and
    // those are recomputed if their count does not match either.
    std::vector<glm::vec3> normals = normalsIn && normalsIn->size() == n ? *normalsIn : mesh.normals;
    if (normals.size() != n) {
        normals.assign(n, glm::vec3(0));
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const auto a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            // Left unnormalised, its length is twice the triangle's area, so large triangles weigh
            // more in the vertex normal.
            const glm::vec3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
        // A vertex that no triangle uses, or whose faces cancel, points up; normalising a zero
        // vector would give NaN.
        for (auto& v : normals) v = glm::length(v) > 1e-12f ? glm::normalize(v) : glm::vec3(0, 1, 0);
    }
    // Smooth normals for the outline shell: sum the normals of coincident vertices.
    std::vector<glm::vec3> smooth(n);
    {
        std::map<std::tuple<long, long, long>, glm::vec3> sums;
        // Positions are matched on a grid of 0.0001 units, so x values of 0.50001 and 0.50003 both
        // become 5000 and share one sum.
        auto key = [&](const glm::vec3& p) {
            return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        };
        for (std::size_t i = 0; i < n; ++i) sums[key(pos[i])] += normals[i];
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 s = sums[key(pos[i])];
            // Opposite normals at one position, as on a two-sided sheet, cancel out, so each
            // vertex then keeps its own.
            smooth[i] = glm::length(s) > 1e-6f ? glm::normalize(s) : normals[i];
        }
    }
    const std::vector<glm::vec4> tangents = mesh.tangents.size() == n ? mesh.tangents : TangentsFor(mesh, pos, normals);
    std::vector<float> data(n * floatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * floatsPerVertex];
        const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0);
        const platform::Color c = i < mesh.colors.size() ? mesh.colors[i] : platform::Color::white();
        const float values[floatsPerVertex] = {pos[i].x, pos[i].y, pos[i].z, normals[i].x, normals[i].y, normals[i].z,
                                               uv.x, uv.y, c.r, c.g, c.b, c.a, smooth[i].x, smooth[i].y, smooth[i].z,
                                               tangents[i].x, tangents[i].y, tangents[i].z, tangents[i].w};
        std::memcpy(v, values, sizeof values);
    }
    // Indices past the vertices would read out of bounds on the GPU: drop such triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    // Ranges index the filtered list built here, not mesh.triangles, so a fresh upload has to
    // rebuild them all.
    ranges.clear();
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const platform::SubMesh sub = mesh.GetSubMesh(s);
        Range range{indices.size(), 0, true, {}};
        // Clamped to the list, and a leftover of fewer than three indices is dropped: start 6 with
        // count 7 ends at 13 and keeps the triangles at 6 and 9.
        const std::size_t end = std::min(sub.indexStart + sub.indexCount, mesh.triangles.size());
        for (std::size_t t = sub.indexStart; t + 3 <= end; t += 3) {
            const auto a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
            if (a >= n || b >= n || c >= n) continue;
            indices.insert(indices.end(), {a, b, c});
            range.flat = range.flat && normals[a] == normals[b] && normals[a] == normals[c];
            // The first kept triangle seeds the box, so the default bounds cannot stretch it.
            if (indices.size() == range.first + 3) range.bounds.min = range.bounds.max = pos[a];
            for (const std::uint32_t i : {a, b, c}) {
                range.bounds.min = glm::min(range.bounds.min, pos[i]);
                range.bounds.max = glm::max(range.bounds.max, pos[i]);
            }
        }
        range.count = indices.size() - range.first;
        ranges.push_back(range);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    auto attribute = [&](GLuint slot, int size, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    };
    attribute(attrPosition, 3, 0);
    attribute(attrNormal, 3, 3);
    attribute(attrUv, 2, 6);
    attribute(attrColor, 4, 8);
    attribute(attrSmoothNormal, 3, 12);
    attribute(attrTangent, 4, 15);
    // The vertex array records this binding, so it must be bound here and unbound only afterwards.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void GpuMesh::Bind(GLuint instanceBuffer, std::size_t firstInstance) const {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The offset goes into the attribute pointers because ES 3.0 draws take no base instance. An
    // instance is 29 floats or 116 bytes, so instance 10 starts at byte 1160.
    const std::size_t offset = firstInstance * InstanceLayout::bytes;
    const GLsizei stride = InstanceLayout::bytes;
    auto attribute = [&](GLuint slot, int size, std::size_t floats) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + floats * sizeof(float)));
        glVertexAttribDivisor(slot, 1);
    };
    // A matrix attribute takes one slot per column: the model matrix fills slots 5 to 8 and the
    // normal matrix 9 to 11.
    for (GLuint c = 0; c < 4; ++c) attribute(attrModel + c, 4, InstanceLayout::model + c * 4);
    for (GLuint c = 0; c < 3; ++c) attribute(attrNormalMatrix + c, 3, InstanceLayout::normalMatrix + c * 3);
    attribute(attrTint, 4, InstanceLayout::tint);
}

}  // namespace frontend
