/*
 * Builds flat-shaded triangle data from simple shapes. The shape methods compute corners in local
 * space, move them through Place into mesh space and pass each polygon to Face, which alone
 * appends to the vertex arrays; Box gets there through Quad, and Cylinder through Prism. `color`
 * and `transform` are read while a shape is added, so they must be set before the call. Build
 * hands the arrays over and empties the builder for the next mesh.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace platform {

glm::vec3 MeshBuilder::Place(const glm::vec3& p) const { return glm::vec3(transform * glm::vec4(p, 1.0f)); }

// The w of 0 keeps the translation out. The result is not normalised, as Face only uses the sign
// of a dot product with it.
glm::vec3 MeshBuilder::Up() const { return glm::vec3(transform * glm::vec4(0, 1, 0, 0)); }

// A convex polygon fanned from its first corner; one normal for the face. With a
// `facing` direction the corners are turned round when they would face away from it.
void MeshBuilder::Face(std::span<const glm::vec3> c, const glm::vec3& facing) {
    const std::size_t count = c.size();
    if (count < 3) return;
    glm::vec3 n(0);
    // Summing over the whole fan weights the normal by area, so a few corners in one line do not
    // spoil it.
    for (std::size_t i = 1; i + 1 < count; ++i) n += glm::cross(c[i] - c[0], c[i + 1] - c[0]);
    const float len = glm::length(n);
    if (len < 1e-12f) return;  // degenerate: nothing to see
    n /= len;
    // Facing away from `facing`: the corners are taken the other way round, from the first.
    const bool reversed = glm::dot(n, facing) < 0;
    // The default `facing` of zero gives a dot product of 0, so Triangle and Quad keep the
    // caller's order. Four reversed corners are read as 0, 3, 2, 1.
    if (reversed) n = -n;
    // u runs along the face's horizontal direction (x for faces looking up or down),
    // v along cross(n, u): the tangent frame the shader rebuilds.
    glm::vec3 u = std::abs(n.y) > 0.9f ? glm::vec3(1, 0, 0) - n * n.x : glm::cross(glm::vec3(0, 1, 0), n);
    // Neither case leaves a zero vector to normalise, because the axis it starts from is well away
    // from n. For n = (1, 0, 0), u is (0, 0, -1) and v is (0, 1, 0).
    u = glm::normalize(u);
    const glm::vec3 v = glm::cross(n, u);
    // Corners are not shared between faces, since each face needs its own normal. With 8 vertices
    // present, a quad's triangles are 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t k = 0; k < count; ++k) {
        const glm::vec3& p = c[reversed && k > 0 ? count - k : k];
        vertices.push_back(p);
        normals.push_back(n);
        tangents.push_back(glm::vec4(u, 1.0f));
        // Measured from the mesh origin, not from a corner, so a texture runs on across
        // neighbouring faces in the same plane.
        uvs.push_back({glm::dot(p, u), glm::dot(p, v)});
        colors.push_back(color);
    }
    for (std::uint32_t i = 1; i + 1 < count; ++i) triangles.insert(triangles.end(), {base, base + i, base + i + 1});
}

void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 corners[] = {Place(a), Place(b), Place(c)};
    Face(corners);
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 corners[] = {Place(a), Place(b), Place(c), Place(d)};
    Face(corners);
}

// A `dropped` of 12 (4 + 8) leaves out top and bottom.
void MeshBuilder::Box(const glm::vec3& centre, const glm::vec3& size, unsigned dropped) {
    const glm::vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return centre + glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Seen from outside each face, corners run clockwise (left-handed frame, y up).
    if (!(dropped & 1u)) Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));
    if (!(dropped & 2u)) Quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));
    if (!(dropped & 4u)) Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));
    if (!(dropped & 8u)) Quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));
    if (!(dropped & 16u)) Quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));
    if (!(dropped & 32u)) Quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));
}

void MeshBuilder::Prism(const std::vector<glm::vec2>& outline, float x0, float x1) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    glm::vec2 mid(0);
    for (const glm::vec2& p : outline) mid += p / static_cast<float>(n);
    // The average of a convex outline's points lies inside it, so the vector from here to a face's
    // centre points outwards. Face orients the corners by that vector, which is why the outline
    // may run in either sense.
    const glm::vec3 inside = Place({(x0 + x1) * 0.5f, mid.x, mid.y});
    auto out = [&](std::span<const glm::vec3> face) {
        glm::vec3 c(0);
        for (const glm::vec3& p : face) c += p / static_cast<float>(face.size());
        Face(face, c - inside);
    };
    std::vector<glm::vec3> capHigh, capLow;
    for (const glm::vec2& p : outline) {
        capHigh.push_back(Place({x1, p.x, p.y}));
        capLow.push_back(Place({x0, p.x, p.y}));
    }
    out(capHigh);
    out(capLow);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        const glm::vec3 side[] = {Place({x1, a.x, a.y}), Place({x1, b.x, b.y}), Place({x0, b.x, b.y}),
                                  Place({x0, a.x, a.y})};
        out(side);
    }
}

void MeshBuilder::Cylinder(const glm::vec3& centre, float radius, float width, int segments) {
    if (segments < 3) segments = 3;
    std::vector<glm::vec2> ring;
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back({centre.y + radius * std::cos(a), centre.z + radius * std::sin(a)});
    }
    Prism(ring, centre.x - width * 0.5f, centre.x + width * 0.5f);
}

void MeshBuilder::Ribbon(const std::vector<glm::vec3>& path, float left, float right, float lift) {
    std::vector<glm::vec3> pts;
    // Each point is compared with the last one kept, so a run of tiny steps still counts once it
    // adds up.
    for (const glm::vec3& p : path)
        if (pts.empty() || glm::length(p - pts.back()) > 1e-4f) pts.push_back(p);
    if (pts.size() < 2) return;
    auto side = [&](std::size_t i) {
        // The direction runs from the previous point to the next, so the two quads meeting at a
        // point share an edge and leave no gap. For (0, 0, 0), (0, 0, 10), (10, 0, 10) the middle
        // side is about (0.707, 0, -0.707).
        const glm::vec3 d = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
        glm::vec3 s(d.z, 0, -d.x);  // the right of the direction, seen from above
        const float len = glm::length(s);
        return len > 1e-9f ? s / len : glm::vec3(1, 0, 0);
    };
    const glm::vec3 lifted(0, lift, 0);
    const glm::vec3 up = Up();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const glm::vec3 s0 = side(i), s1 = side(i + 1);
        const glm::vec3 l0 = pts[i] - s0 * left + lifted, r0 = pts[i] + s0 * right + lifted;
        const glm::vec3 l1 = pts[i + 1] - s1 * left + lifted, r1 = pts[i + 1] + s1 * right + lifted;
        const glm::vec3 corners[] = {Place(l0), Place(l1), Place(r1), Place(r0)};
        Face(corners, up);
    }
}

void MeshBuilder::Disc(const glm::vec3& centre, float radius, int segments) {
    if (segments < 3) segments = 3;
    std::vector<glm::vec3> ring;
    for (int i = 0; i < segments; ++i) {
        // Clockwise seen from above (+y) in a left-handed frame: angle decreasing from +z toward +x.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back(Place(centre + glm::vec3(radius * std::sin(a), 0, radius * std::cos(a))));
    }
    Face(ring, Up());
}

std::unique_ptr<Mesh> MeshBuilder::Build(std::string name) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = std::move(name);
    mesh->vertices = std::move(vertices);
    mesh->normals = std::move(normals);
    mesh->tangents = std::move(tangents);
    mesh->uvs = std::move(uvs);
    mesh->colors = std::move(colors);
    mesh->triangles = std::move(triangles);
    mesh->RecalculateBounds();
    // A moved-from vector has no promised content; clearing makes the next mesh's indices start at
    // 0. `color` and `transform` keep their values.
    vertices.clear();
    normals.clear();
    tangents.clear();
    uvs.clear();
    colors.clear();
    triangles.clear();
    return mesh;
}

}  // namespace platform
