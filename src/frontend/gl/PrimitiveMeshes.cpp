/*
 * Builds boxes, planes and spheres as complete meshes owned by the caller. Box and Plane are
 * assembled from AddFace, which gives each quad four vertices of its own so that neighbouring
 * faces keep separate normals, while Sphere lays out a grid whose quads share vertices. Bounds are
 * recalculated last, once the vertices are in.
 */
#include "frontend/gl/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace frontend {

namespace {

// One face: `n` its normal, `up` a direction in it; seen from the front (looking
// along -n) its right is up × -n in a left-handed frame.
void AddFace(platform::Mesh& mesh, const glm::vec3& n, const glm::vec3& up, const glm::vec3& half) {
    // For n = (0, 0, 1) and up = (0, 1, 0) this gives (-1, 0, 0).
    const glm::vec3 right = glm::cross(up, -n);
    // The products are per component, so each axis vector picks its own half extent. A zero
    // half.y, as Plane passes, puts the face at the origin.
    const glm::vec3 c = n * half, r = right * half, u = up * half;
    // Read before the corners are added, so the indices refer to this face's own vertices: the
    // third face of a box starts at 8.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    const glm::vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uvs[i]);
    }
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::unique_ptr<platform::Mesh> PrimitiveMeshes::Box(const glm::vec3& size) {
    auto mesh = std::make_unique<platform::Mesh>();
    mesh->name = "Box";
    const glm::vec3 half = size * 0.5f;
    AddFace(*mesh, {0, 0, 1}, {0, 1, 0}, half);
    AddFace(*mesh, {0, 0, -1}, {0, 1, 0}, half);
    AddFace(*mesh, {1, 0, 0}, {0, 1, 0}, half);
    AddFace(*mesh, {-1, 0, 0}, {0, 1, 0}, half);
    AddFace(*mesh, {0, 1, 0}, {0, 0, 1}, half);
    AddFace(*mesh, {0, -1, 0}, {0, 0, 1}, half);
    mesh->RecalculateBounds();
    return mesh;
}

std::unique_ptr<platform::Mesh> PrimitiveMeshes::Plane(float size) {
    auto mesh = std::make_unique<platform::Mesh>();
    mesh->name = "Plane";
    AddFace(*mesh, {0, 1, 0}, {0, 0, 1}, glm::vec3(size * 0.5f, 0.0f, size * 0.5f));
    mesh->RecalculateBounds();
    return mesh;
}

std::unique_ptr<platform::Mesh> PrimitiveMeshes::Sphere(float radius, int rings, int segments) {
    // Fewer rings or segments would enclose no volume, and zero would divide by zero below.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto mesh = std::make_unique<platform::Mesh>();
    mesh->name = "Sphere";
    const float pi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        const float polar = pi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        // Runs one past the last segment: the closing column repeats the first one's positions
        // with u = 1, so the last quad does not run the texture backward. The defaults give 17 *
        // 25 = 425 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float around = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(polar) * std::sin(around), std::cos(polar), std::sin(polar) * std::cos(around));
            mesh->vertices.push_back(n * radius);
            mesh->normals.push_back(n);
            mesh->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                                 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
            // Growing `around` turns from +z toward +x: the tangent of u.
            mesh->tangents.push_back(glm::vec4(std::cos(around), 0, -std::sin(around), 1));
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // `a` lies in the upper row and `b` straight below it. With 24 segments, r = 1 and s =
            // 2 give a = 27 and b = 52, so the triangles are 27, 53, 28 and 27, 52, 53. At either
            // pole one of the two has no area.
            const std::uint32_t a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + row;
            // Clockwise seen from outside.
            mesh->triangles.insert(mesh->triangles.end(), {a, b + 1, a + 1, a, b, b + 1});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace frontend
