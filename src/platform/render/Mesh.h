#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"

namespace platform {

class TypeRegistry;

/// Axis-aligned box in the mesh's local space.
struct Bounds {
    glm::vec3 min{0, 0, 0};
    glm::vec3 max{0, 0, 0};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

/// A morph target: per-vertex offsets added at weight 100, in proportion below.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;
    /// Empty, or one offset per vertex.
    std::vector<glm::vec3> deltaNormals;
};

/// A range of `triangles` drawn with one material of the renderer.
struct SubMesh {
    std::size_t indexStart = 0;
    std::size_t indexCount = 0;
};

/// Triangle geometry built in code (roads, low-poly bodies) or loaded as content.
/// `normals`, `tangents`, `uvs` and `colors` are either empty or hold one entry per vertex.
class Mesh : public Asset {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    /// Direction of growing u along the surface, with the sign of the v direction in w
    /// (v runs along cross(normal, tangent) × w): what normal maps need. Built in code
    /// only; mesh files leave them to the renderer, which derives them from the uvs.
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    /// Three vertex indices per triangle, clockwise seen from the front.
    std::vector<std::uint32_t> triangles;
    /// Empty: the whole of `triangles` is one sub-mesh.
    std::vector<SubMesh> subMeshes;

    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(std::size_t index) const;

    // Blend shapes --------------------------------------------------------------
    /// Adds a shape and returns its index; -1 (error logged) when the delta counts do
    /// not match the vertex count or the name is taken.
    int AddBlendShape(std::string shapeName, std::vector<glm::vec3> deltaVertices,
                      std::vector<glm::vec3> deltaNormals = {});
    int blendShapeCount() const { return static_cast<int>(shapes.size()); }
    const BlendShape& GetBlendShape(int index) const { return shapes[static_cast<std::size_t>(index)]; }
    /// Index of the shape called `shapeName`, or -1.
    int GetBlendShapeIndex(std::string_view shapeName) const;
    /// Vertex positions (and normals, when the mesh has them) with the shapes applied
    /// at `weights` (0 to 100 each; missing weights count as 0).
    void ApplyBlendShapes(const std::vector<float>& weights, std::vector<glm::vec3>& outVertices,
                          std::vector<glm::vec3>& outNormals) const;

    // Edits ---------------------------------------------------------------------
    /// Says the geometry was edited, so the renderer uploads it again: call it after
    /// changing the vector fields of a mesh that has been drawn (RecalculateBounds and
    /// RecalculateNormals call it too).
    void MarkModified();
    /// A stamp that changes at every MarkModified (and blend-shape change), never back
    /// to a value it had: what the renderer compares instead of the content.
    std::uint64_t version() const { return stamp; }
    /// A hash of the vertices, triangles and the sizes of the other vectors, worked out
    /// afresh: what a debug check compares to learn that the geometry was edited
    /// without MarkModified.
    std::uint64_t ContentHash() const;

    // Derived data --------------------------------------------------------------
    const Bounds& bounds() const { return box; }
    /// Fits `bounds` to the vertices (a zero box at the origin when there are none).
    void RecalculateBounds();
    /// Smooth normals: each vertex gets the normalised sum of its triangles' normals.
    void RecalculateNormals();
    /// Empty when the mesh is well formed, else what is wrong with it.
    std::string Validate() const;

private:
    // Content mesh files hold the blend shapes, read straight into place.
    friend void RegisterRenderTypes(TypeRegistry& registry);

    std::vector<BlendShape> shapes;
    Bounds box;
    std::uint64_t stamp = NextStamp();

    static std::uint64_t NextStamp();
};

}  // namespace platform
