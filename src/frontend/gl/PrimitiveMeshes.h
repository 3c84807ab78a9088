#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace frontend {

/// Simple shapes for previews, render tests and benchmarks (the game builds its
/// own meshes): flat-shaded, clockwise seen from the front, like every mesh.
class PrimitiveMeshes {
public:
    /// A box of `size` centred on the origin, 24 vertices with face normals and uvs.
    static std::unique_ptr<platform::Mesh> Box(const glm::vec3& size);
    /// A flat square in the x-z plane facing up, `size` on a side, centred on the origin.
    static std::unique_ptr<platform::Mesh> Plane(float size);
    /// A smooth sphere of `radius` centred on the origin: `rings` bands from pole to pole
    /// of `segments` quads each, with uvs and tangents (u round the equator, v up).
    static std::unique_ptr<platform::Mesh> Sphere(float radius, int rings = 16, int segments = 24);
};

}  // namespace frontend
