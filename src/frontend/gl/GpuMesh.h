#pragma once

#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace frontend {

/// Vertex attribute slots shared by the scene shaders.
enum MeshAttribute : GLuint {
    attrPosition = 0,
    attrNormal = 1,
    attrUv = 2,
    attrColor = 3,
    /// Normals averaged over vertices at one position, so an outline shell has no
    /// cracks at the hard edges of a low-poly body.
    attrSmoothNormal = 4,
    /// Per instance: model matrix (4 slots), normal matrix (3 slots), tint.
    attrModel = 5,
    attrNormalMatrix = 9,
    attrTint = 12,
    /// Tangent with the handedness of the uv frame in w, for normal maps.
    attrTangent = 13,
};

/// A mesh's vertices and indices on the GPU, in one vertex array object whose
/// per-instance attributes are pointed at the frame's instance buffer before a draw.
class GpuMesh {
public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Uploads `mesh`, with `positions` and `normals` in place of its own when given
    /// (blend shapes applied). Missing normals are computed, missing colours are white,
    /// missing tangents follow the uvs (or any direction across the normal without them).
    void Upload(const platform::Mesh& mesh, const std::vector<glm::vec3>* positions = nullptr,
                const std::vector<glm::vec3>* normals = nullptr);
    /// Binds the vertex array with its instance attributes reading `instanceBuffer`
    /// (laid out as InstanceLayout says) from instance `firstInstance` on.
    void Bind(GLuint instanceBuffer, std::size_t firstInstance) const;

    struct Range {
        std::size_t first = 0, count = 0;
        /// Every triangle's three normals are equal (a flat-shaded surface), so light
        /// that depends on the normal alone is the same all over each triangle.
        bool flat = false;
        /// The box of the range's vertices as uploaded (dents applied).
        platform::Bounds bounds;
    };
    /// Index range of sub-mesh `index`; empty when the mesh has no such sub-mesh.
    Range SubMesh(std::size_t index) const { return index < ranges.size() ? ranges[index] : Range{}; }
    std::size_t subMeshCount() const { return ranges.size(); }

    /// The mesh's version when last uploaded, to notice edits.
    std::uint64_t version = 0;
    /// The mesh's place among a frame's meshes as the scene lists them, and the frame it
    /// was given in: what the renderer orders equal items by, not their place in memory.
    mutable std::uint32_t order = 0;
    mutable int orderFrame = -1;

private:
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<Range> ranges;
};

}  // namespace frontend
