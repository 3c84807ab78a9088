/*
 * Answers queries on triangle geometry, mixes blend shapes into it, derives bounds and normals,
 * and checks the vectors against each other. The vector fields are public, so a direct edit goes
 * unnoticed here: the stamp moves on only through MarkModified, which AddBlendShape,
 * RecalculateBounds and RecalculateNormals call themselves. For the same reason the per-vertex
 * data may be out of step with `vertices` at any moment, so ApplyBlendShapes and
 * RecalculateNormals test sizes or indices before they use them, and Validate names the first
 * mismatch it meets.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <cstring>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace platform {

// An index past the end gives an empty range rather than an error. With no sub-meshes listed and
// 36 indices, index 0 gives {0, 36} and index 1 gives {0, 0}.
SubMesh Mesh::GetSubMesh(std::size_t index) const {
    if (subMeshes.empty()) return index == 0 ? SubMesh{0, triangles.size()} : SubMesh{};
    return index < subMeshes.size() ? subMeshes[index] : SubMesh{};
}

int Mesh::AddBlendShape(std::string shapeName, std::vector<glm::vec3> deltaVertices,
                        std::vector<glm::vec3> deltaNormals) {
    // The counts are compared with `vertices` as it is now, so the vertices must be filled in
    // before any shape is added.
    if (deltaVertices.size() != vertices.size() || (!deltaNormals.empty() && deltaNormals.size() != vertices.size())) {
        Log::Error("Mesh '" + name + "': blend shape '" + shapeName + "' needs one delta per vertex (" +
                       std::to_string(vertices.size()) + "), got " + std::to_string(deltaVertices.size()),
                   this);
        return -1;
    }
    if (GetBlendShapeIndex(shapeName) >= 0) {
        Log::Error("Mesh '" + name + "': a blend shape called '" + shapeName + "' exists already", this);
        return -1;
    }
    // The arguments are moved from only here, after the checks and messages that still read them.
    shapes.push_back({std::move(shapeName), std::move(deltaVertices), std::move(deltaNormals)});
    MarkModified();
    return static_cast<int>(shapes.size()) - 1;
}

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

void Mesh::ApplyBlendShapes(const std::vector<float>& weights, std::vector<glm::vec3>& outVertices,
                            std::vector<glm::vec3>& outNormals) const {
    outVertices = vertices;
    outNormals = normals;
    const bool withNormals = normals.size() == vertices.size();
    // The shorter list ends the loop: shapes without a weight stay unapplied, and surplus weights
    // are ignored.
    for (std::size_t s = 0; s < shapes.size() && s < weights.size(); ++s) {
        // A weight of 50 adds half of each offset. Nothing is clamped, so 150 overshoots the shape
        // and a negative weight pushes the other way.
        const float w = weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = shapes[s];
        // A shape added before vertices were changed may no longer fit; skip it
        // rather than read past the end.
        if (shape.deltaVertices.size() != outVertices.size()) continue;
        // Offsets add to the running result, so several shapes combine instead of the last one
        // winning.
        for (std::size_t v = 0; v < outVertices.size(); ++v) outVertices[v] += shape.deltaVertices[v] * w;
        if (withNormals && shape.deltaNormals.size() == outNormals.size())
            for (std::size_t v = 0; v < outNormals.size(); ++v) outNormals[v] += shape.deltaNormals[v] * w;
    }
    // Added offsets change a normal's length, so it is brought back to 1 once, after the last
    // shape. A normal that cancelled to almost nothing is left as it is, which avoids dividing by
    // zero.
    if (withNormals)
        for (auto& n : outNormals) {
            const float len = glm::length(n);
            if (len > 1e-12f) n /= len;
        }
}

std::uint64_t Mesh::NextStamp() {
    // One counter serves every mesh, so a fresh stamp also differs from those handed to other
    // meshes. Relaxed order is enough because only the uniqueness of the number matters, not the
    // order of other memory writes around it.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Mesh::MarkModified() { stamp = NextStamp(); }

std::uint64_t Mesh::ContentHash() const {
    // FNV-1a over the bytes.
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    };
    add(vertices.data(), vertices.size() * sizeof(glm::vec3));
    add(triangles.data(), triangles.size() * sizeof(std::uint32_t));
    // The sizes alone stand for the other vectors: moving one uv leaves the hash as it was.
    const std::size_t sizes[] = {vertices.size(), normals.size(), tangents.size(), uvs.size(),
                                 colors.size(),   triangles.size(), subMeshes.size(), shapes.size()};
    add(sizes, sizeof sizes);
    return hash;
}

void Mesh::RecalculateBounds() {
    MarkModified();
    if (vertices.empty()) {
        box = Bounds{};
        return;
    }
    // Starting from a real vertex matters: grown from a zero box, a mesh spanning x 5 to 8 would
    // get a box from 0 to 8.
    box.min = box.max = vertices.front();
    for (const auto& v : vertices) {
        box.min = glm::min(box.min, v);
        box.max = glm::max(box.max, v);
    }
}

void Mesh::RecalculateNormals() {
    MarkModified();
    normals.assign(vertices.size(), glm::vec3(0));
    // The bound t + 2 ignores one or two leftover indices at the end instead of reading past it.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise winding seen from the front in a left-handed frame gives this order.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is added unnormalised. Its length is twice the triangle's area, so
        // large triangles pull a shared vertex's normal harder than small ones.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose normals cancel out, gets straight up, so every
        // normal has unit length.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

std::string Mesh::Validate() const {
    const std::size_t count = vertices.size();
    if (!normals.empty() && normals.size() != count) return "normals: " + std::to_string(normals.size()) + " for " + std::to_string(count) + " vertices";
    if (!tangents.empty() && tangents.size() != count) return "tangents: " + std::to_string(tangents.size()) + " for " + std::to_string(count) + " vertices";
    if (!uvs.empty() && uvs.size() != count) return "uvs: " + std::to_string(uvs.size()) + " for " + std::to_string(count) + " vertices";
    if (!colors.empty() && colors.size() != count) return "colors: " + std::to_string(colors.size()) + " for " + std::to_string(count) + " vertices";
    if (triangles.size() % 3 != 0) return "triangles: " + std::to_string(triangles.size()) + " indices is not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= count) return "triangles[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) + " is past the last vertex";
    for (std::size_t i = 0; i < subMeshes.size(); ++i)
        if (subMeshes[i].indexStart + subMeshes[i].indexCount > triangles.size() || subMeshes[i].indexCount % 3 != 0)
            return "subMeshes[" + std::to_string(i) + "] lies outside the triangles or splits a triangle";
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const BlendShape& s = shapes[i];
        if (s.deltaVertices.size() != count) return "blend shape '" + s.name + "' does not match the vertex count";
        if (!s.deltaNormals.empty() && s.deltaNormals.size() != count)
            return "blend shape '" + s.name + "': " + std::to_string(s.deltaNormals.size()) + " normal offsets for " +
                   std::to_string(count) + " vertices";
        // GetBlendShapeIndex returns the first match, so a second shape of the same name could not
        // be found by name. AddBlendShape refuses duplicates, but shapes read from content do not
        // pass through it.
        for (std::size_t j = 0; j < i; ++j)
            if (shapes[j].name == s.name) return "two blend shapes are named '" + s.name + "'";
    }
    return {};
}

}  // namespace platform
