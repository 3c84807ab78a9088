#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace platform {

/// Assembles flat-shaded low-poly meshes in code: boxes, quads, prisms, cylinders and
/// ribbons along a path, each in the current colour (a vertex colour) and placed by the
/// current transform. Faces are clockwise seen from the front, like every mesh. Every
/// face gets texture coordinates of one world unit per repeat, laid flat on its plane,
/// and tangents that follow them, so textures and normal maps fit any built mesh.
class MeshBuilder {
public:
    /// Vertex colour of what is added next.
    Color color = Color::white();
    /// Local-to-mesh transform of what is added next.
    glm::mat4 transform{1.0f};

    std::size_t vertexCount() const { return vertices.size(); }
    const std::vector<glm::vec3>& positions() const { return vertices; }

    /// A triangle, corners clockwise seen from the front.
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    /// A flat four-corner face, corners clockwise seen from the front.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    /// An axis-aligned box (in the current transform) of `size` around `centre`.
    /// `droppedFaces` leaves out faces: bit 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z set = dropped.
    void Box(const glm::vec3& centre, const glm::vec3& size, unsigned droppedFaces = 0);
    /// A convex outline in the y-z plane (points in order around it, either sense)
    /// extruded along x from `x0` to `x1`, with both caps.
    void Prism(const std::vector<glm::vec2>& outlineYZ, float x0, float x1);
    /// A cylinder along x (a wheel): `segments` flat sides and both caps.
    void Cylinder(const glm::vec3& centre, float radius, float width, int segments);
    /// A flat strip along `path` (placed by the transform like everything else) facing up:
    /// `halfWidthLeft`/`halfWidthRight` either side of the path seen along its direction,
    /// raised by `lift`. Consecutive points closer than 1e-4 are skipped.
    void Ribbon(const std::vector<glm::vec3>& path, float halfWidthLeft, float halfWidthRight, float lift);
    /// A flat disc facing up, `segments` sides.
    void Disc(const glm::vec3& centre, float radius, int segments);

    /// The mesh so far, with normals and bounds; the builder is emptied.
    std::unique_ptr<Mesh> Build(std::string name);

private:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;

    glm::vec3 Place(const glm::vec3& p) const;
    glm::vec3 Up() const;
    void Face(std::span<const glm::vec3> cornersInMeshSpace, const glm::vec3& facing = glm::vec3(0));
};

}  // namespace platform
