#include "game/vehicles/CarBodyGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Statics.h"
#include "platform/math/Color.h"
#include "platform/render/MeshBuilder.h"

namespace {

using platform::Color;
using platform::MeshBuilder;
using Style = CarBodyGeometry::Style;

// Painted car faces take none of these: they are written white into the paint sub-mesh.
const Color kGlass{0.13f, 0.17f, 0.24f};
const Color kHeadLight{1.0f, 0.95f, 0.75f};
const Color kTailLight{0.8f, 0.07f, 0.07f};
const Color kDark{0.16f, 0.16f, 0.17f};
const Color kTyre{0.09f, 0.09f, 0.1f};
const Color kHub{0.78f, 0.78f, 0.8f};
const Color kRim{0.08f, 0.08f, 0.1f};
const Color kCargo{0.88f, 0.88f, 0.86f};

/// A cross-section of a lofted shell at `z`, from `bottom` to `top`.
struct Station {
    float z, bottom, top;
};

/// A shell lofted through its stations, chamfered at the edges; painted unless it has
/// a trim colour of its own (the truck's cargo box).
struct Hull {
    // Ordered from tail to nose, with z rising: AddHull closes the first station as the back and
    // the last as the front. The list must not be empty.
    std::vector<Station> stations;
    // One width for the whole length; only bottom and top change between stations.
    float halfWidth;
    bool painted = true;
    Color trim = kDark;
};

/// The greenhouse: a frustum from a base rectangle on the shell to a roof rectangle.
struct Cabin {
    // A 0 in the z names is the back end and a 1 the front; y0 is the height of the base and y1
    // that of the roof.
    float z0, z1, roofZ0, roofZ1, y0, y1, halfBase, halfRoof;
    bool glassSides = true, glassFront = true, glassBack = true;
};

// A box by centre and full size. Painted ones keep the white default and join the paint sub-mesh;
// the others join the trim in their own colour.
struct Extra {
    glm::vec3 centre, size;
    bool painted;
    Color color = Color::white();
};

// MakeStyles fills this by position, so moving or inserting a field changes what the numbers in
// its tables mean.
struct StyleDef {
    const char* name;
    std::vector<Hull> hulls;
    std::vector<Cabin> cabins;
    std::vector<Extra> extras;
    // Heights only: the lights take their x and z from the hulls.
    float headY, tailY;
    float wheelRadius, wheelWidth, wheelX, frontWheelZ, rearWheelZ;
    /// Front-right and back-right door centres and sizes; the left ones mirror them
    /// unless `rearDoors` puts doors 2 and 3 side by side on the back.
    glm::vec3 frontDoor, frontDoorSize, backDoor, backDoorSize;
    bool rearDoors = false;
};

// Rows are placed by index, which must equal the Style's value. The vector already has styleCount
// entries, so a raised count needs a new row: an entry without hulls would break
// AddLightsAndBumpers, which reads the first one.
std::vector<StyleDef> MakeStyles() {
    std::vector<StyleDef> s(CarBodyGeometry::styleCount);
    // A section reads {z, bottom, top}: this shell runs from -1.9 to 1.9, 3.8 long, and is 2 *
    // 0.88 = 1.76 wide.
    s[0] = {"Hatchback",
            {{{{-1.9f, 0.32f, 0.95f}, {-1.25f, 0.24f, 1.0f}, {-0.45f, 0.24f, 1.0f}, {0.45f, 0.24f, 0.98f},
               {1.25f, 0.24f, 0.88f}, {1.9f, 0.3f, 0.72f}},
              0.88f}},
            {{-1.82f, 0.72f, -1.68f, -0.15f, 0.96f, 1.55f, 0.8f, 0.66f}},
            {},
            0.62f, 0.8f,
            0.33f, 0.24f, 0.78f, 1.22f, -1.22f,
            {0.905f, 0.66f, 0.42f}, {0.05f, 0.5f, 0.86f}, {0.905f, 0.66f, -0.48f}, {0.05f, 0.5f, 0.8f}};
    // The cabin begins at -1.3, which leaves 0.9 of the 4.4 long shell behind it as the boot.
    s[1] = {"Sedan",
            {{{{-2.2f, 0.32f, 0.9f}, {-1.5f, 0.25f, 0.95f}, {-0.6f, 0.25f, 0.97f}, {0.4f, 0.25f, 0.95f},
               {1.4f, 0.25f, 0.85f}, {2.2f, 0.3f, 0.68f}},
              0.9f}},
            {{-1.3f, 0.95f, -0.92f, 0.2f, 0.94f, 1.48f, 0.82f, 0.68f}},
            {},
            0.56f, 0.76f,
            0.34f, 0.25f, 0.8f, 1.4f, -1.4f,
            {0.925f, 0.64f, 0.5f}, {0.05f, 0.52f, 0.95f}, {0.925f, 0.64f, -0.5f}, {0.05f, 0.52f, 0.95f}};
    // The bed is made of four boxes: two side walls, a tailgate and a dark floor. The floor spans
    // y = 1.02 to 1.04, so it covers the shell, whose top is at most 1.02.
    s[2] = {"Pickup",
            {{{{-2.25f, 0.4f, 1.0f}, {-1.55f, 0.35f, 1.02f}, {-0.6f, 0.35f, 1.02f}, {0.4f, 0.35f, 1.02f},
               {1.4f, 0.35f, 1.0f}, {2.25f, 0.4f, 0.88f}},
              0.95f}},
            {{-0.95f, 1.15f, -0.85f, 0.55f, 1.0f, 1.72f, 0.88f, 0.78f}},
            {{{0.9f, 1.16f, -1.6f}, {0.1f, 0.3f, 1.25f}, true},
             {{-0.9f, 1.16f, -1.6f}, {0.1f, 0.3f, 1.25f}, true},
             {{0, 1.16f, -2.18f}, {1.9f, 0.3f, 0.1f}, true},
             {{0, 1.03f, -1.6f}, {1.7f, 0.02f, 1.25f}, false, kDark}},
            0.72f, 0.85f,
            0.4f, 0.28f, 0.85f, 1.45f, -1.45f,
            {0.975f, 0.7f, 0.55f}, {0.05f, 0.5f, 0.85f}, {0.975f, 0.7f, -0.4f}, {0.05f, 0.5f, 0.9f}};
    // Two cabins meet at z = 0.75: the long rear one is painted all round, the short front one has
    // glass sides and a windscreen.
    s[3] = {"Van",
            {{{{-2.25f, 0.3f, 1.05f}, {-1.4f, 0.25f, 1.05f}, {-0.4f, 0.25f, 1.05f}, {0.6f, 0.25f, 1.05f},
               {1.5f, 0.25f, 0.95f}, {2.25f, 0.3f, 0.78f}},
              0.95f}},
            {{-2.2f, 0.75f, -2.2f, 0.75f, 1.03f, 2.0f, 0.93f, 0.88f, false, false, false},
             {0.75f, 1.75f, 0.75f, 1.0f, 1.0f, 2.0f, 0.93f, 0.88f, true, true, false}},
            {},
            0.62f, 0.85f,
            0.36f, 0.26f, 0.83f, 1.5f, -1.45f,
            {0.975f, 0.66f, 0.7f}, {0.05f, 0.62f, 0.75f}, {0.975f, 0.66f, -0.4f}, {0.05f, 0.62f, 1.0f}};
    // The boxes make a rear wing on two struts. The struts end at 0.98, just inside the plate,
    // whose underside is at 0.975, so no gap shows.
    s[4] = {"Sports",
            {{{{-2.15f, 0.28f, 0.78f}, {-1.4f, 0.2f, 0.82f}, {-0.5f, 0.2f, 0.8f}, {0.5f, 0.2f, 0.72f},
               {1.4f, 0.2f, 0.6f}, {2.15f, 0.24f, 0.48f}},
              0.95f}},
            {{-1.3f, 0.6f, -0.9f, -0.12f, 0.79f, 1.15f, 0.85f, 0.64f}},
            {{{0, 1.0f, -1.95f}, {1.8f, 0.05f, 0.32f}, true},
             {{0.6f, 0.89f, -1.95f}, {0.08f, 0.18f, 0.12f}, true},
             {{-0.6f, 0.89f, -1.95f}, {0.08f, 0.18f, 0.12f}, true}},
            0.4f, 0.65f,
            0.34f, 0.3f, 0.82f, 1.35f, -1.35f,
            {0.975f, 0.5f, 0.25f}, {0.05f, 0.4f, 1.1f}, {0.975f, 0.5f, -0.66f}, {0.05f, 0.4f, 0.6f}};
    // The cab and the cargo box are separate hulls with a gap from z = 1.35 to 1.45; the dark
    // chassis box, from -6.1 to 3.5, runs under both. The back doors are centred at x = 0.59 and
    // -0.59 and are 1.16 wide, so 0.02 stays open between them.
    s[5] = {"Truck",
            {{{{1.45f, 0.55f, 1.55f}, {2.4f, 0.5f, 1.55f}, {3.25f, 0.5f, 1.5f}, {3.68f, 0.55f, 1.3f}}, 1.2f},
             {{{-6.35f, 0.65f, 3.2f}, {-4.5f, 0.65f, 3.2f}, {-2.6f, 0.65f, 3.2f}, {-0.8f, 0.65f, 3.2f},
               {1.35f, 0.65f, 3.2f}},
              1.2f,
              false,
              kCargo}},
            {{1.5f, 3.45f, 1.5f, 3.15f, 1.5f, 3.0f, 1.15f, 1.08f, true, true, false}},
            {{{0, 0.55f, -1.3f}, {1.5f, 0.3f, 9.6f}, false, kDark}},
            0.95f, 0.8f,
            0.5f, 0.36f, 1.0f, 2.85f, -4.6f,
            {1.225f, 1.05f, 1.95f}, {0.05f, 0.8f, 0.75f}, {0.59f, 2.05f, -6.38f}, {1.16f, 2.2f, 0.05f},
            true};
    return s;
}

const std::vector<StyleDef>& Styles() {
    // Built on first use and never changed, so the references that Def hands out stay valid.
    static const std::vector<StyleDef> styles = MakeStyles();
    return styles;
}

const StyleDef& Def(Style style) {
    // The unsigned index turns a negative value into a huge one, so a single comparison catches
    // both ends; such a style falls back to the first.
    const auto i = static_cast<std::size_t>(style);
    return Styles()[i < Styles().size() ? i : 0];
}

// Faces -------------------------------------------------------------------------------

/// A quad whose front faces `outward` (corner order is fixed up as needed).
void OutQuad(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 outward) {
    // Swapping the second and fourth corners reverses the winding but keeps the outline. The first
    // three corners must not lie on one line, or the test has no direction to go by.
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), outward) < 0) std::swap(p1, p3);
    b.Quad(p0, p1, p2, p3);
}

void OutTriangle(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 outward) {
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), outward) < 0) std::swap(p1, p2);
    b.Triangle(p0, p1, p2);
}

/// A convex polygon fanned from its centre, so the centre is a vertex too (the dents
/// of the nose and tail need one there).
void OutFan(MeshBuilder& b, const std::vector<glm::vec3>& ring, glm::vec3 outward) {
    // The mean of the corners. A ring of twelve gives twelve triangles, and an empty one adds
    // nothing.
    glm::vec3 centre(0);
    for (const glm::vec3& p : ring) centre += p / static_cast<float>(ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) OutTriangle(b, centre, ring[i], ring[(i + 1) % ring.size()], outward);
}

/// The chamfered section: twelve corners round from the bottom left, with extra
/// corners at a third of the width so the middle of the nose and tail can dent.
std::vector<glm::vec3> Ring(const Station& s, float w) {
    // The chamfer is at most a quarter of the height, so the upper and lower ones cannot meet: the
    // sedan's nose, 0.38 high, gets 0.095 instead of 0.12.
    const float c = std::min(0.12f, (s.top - s.bottom) * 0.25f);
    const float b = s.bottom, t = s.top, z = s.z, m = w / 3;
    return {{-w + c, b, z}, {-w, b + c, z}, {-w, t - c, z}, {-w + c, t, z}, {-m, t, z},     {m, t, z},
            {w - c, t, z},  {w, t - c, z},  {w, b + c, z},  {w - c, b, z},  {m, b, z},      {-m, b, z}};
}

// Joins edge j of each ring to edge j of the next, which works because Ring gives the same corners
// in the same order for each station, then closes both ends.
void AddHull(MeshBuilder& paint, MeshBuilder& trim, const Hull& hull) {
    const float w = hull.halfWidth;
    for (std::size_t i = 0; i + 1 < hull.stations.size(); ++i) {
        const Station &s0 = hull.stations[i], &s1 = hull.stations[i + 1];
        const std::vector<glm::vec3> r0 = Ring(s0, w), r1 = Ring(s1, w);
        const glm::vec3 axis(0, (s0.bottom + s0.top + s1.bottom + s1.top) * 0.25f, (s0.z + s1.z) * 0.5f);
        for (std::size_t j = 0; j < r0.size(); ++j) {
            const std::size_t k = (j + 1) % r0.size();
            // Points from the middle of the segment to the middle of the quad, across the car
            // only. OutQuad needs just the side it points to, so its length does not matter.
            glm::vec3 out = (r0[j] + r0[k] + r1[j] + r1[k]) * 0.25f - axis;
            out.z = 0;
            // The sills and the underside are dark; the rest is the shell's colour.
            const bool sill = j == 0 || j >= 8;
            // Edge 0 is the lower left chamfer, edge 8 the lower right one, and 9 to 11 are the
            // underside. These go to the trim even on a painted hull.
            MeshBuilder& into = hull.painted && !sill ? paint : trim;
            into.color = sill ? kDark : (hull.painted ? Color::white() : hull.trim);
            OutQuad(into, r0[j], r0[k], r1[k], r1[j], out);
        }
    }
    MeshBuilder& caps = hull.painted ? paint : trim;
    // Must be set again for an unpainted hull: the last quad was part of the underside and left
    // the dark colour in the trim builder.
    caps.color = hull.painted ? Color::white() : hull.trim;
    OutFan(caps, Ring(hull.stations.front(), w), {0, 0, -1});
    OutFan(caps, Ring(hull.stations.back(), w), {0, 0, 1});
}

void AddCabin(MeshBuilder& paint, MeshBuilder& glass, const Cabin& c) {
    const glm::vec3 bl0(-c.halfBase, c.y0, c.z0), br0(c.halfBase, c.y0, c.z0);
    const glm::vec3 bl1(-c.halfBase, c.y0, c.z1), br1(c.halfBase, c.y0, c.z1);
    const glm::vec3 tl0(-c.halfRoof, c.y1, c.roofZ0), tr0(c.halfRoof, c.y1, c.roofZ0);
    const glm::vec3 tl1(-c.halfRoof, c.y1, c.roofZ1), tr1(c.halfRoof, c.y1, c.roofZ1);
    // The colour is state of the builder, so it is set anew whenever a face picks one.
    auto face = [&](bool isGlass) -> MeshBuilder& {
        MeshBuilder& b = isGlass ? glass : paint;
        b.color = isGlass ? kGlass : Color::white();
        return b;
    };
    // Five faces, with none underneath. The hints for front and back also point up a little, as
    // these faces may lean towards the roof.
    OutQuad(face(c.glassFront), bl1, br1, tr1, tl1, {0, 0.3f, 1});
    OutQuad(face(c.glassBack), bl0, br0, tr0, tl0, {0, 0.3f, -1});
    OutQuad(face(c.glassSides), br0, br1, tr1, tr0, {1, 0, 0});
    OutQuad(face(c.glassSides), bl0, bl1, tl1, tl0, {-1, 0, 0});
    OutQuad(face(false), tl0, tl1, tr1, tr0, {0, 1, 0});
}

/// Lights and bumpers on the nose of the front hull and the tail of the rear one.
void AddLightsAndBumpers(MeshBuilder& trim, const StyleDef& d) {
    const Hull* front = &d.hulls.front();
    const Hull* rear = &d.hulls.front();
    // Nose and tail can belong to different hulls: on the truck they are the cab's front at 3.68
    // and the cargo box's back at -6.35. On a tie the earlier hull stays.
    for (const Hull& h : d.hulls) {
        if (h.stations.back().z > front->stations.back().z) front = &h;
        if (h.stations.front().z < rear->stations.front().z) rear = &h;
    }
    const Station nose = front->stations.back(), tail = rear->stations.front();
    const float wf = front->halfWidth, wr = rear->halfWidth;
    for (float side : {-1.0f, 1.0f}) {
        trim.color = kHeadLight;
        // Sunk 0.01 into the nose and standing out 0.03. On the sedan the lamp's centre is at 0.9
        // - 0.28 = 0.62, so it spans 0.45 to 0.79.
        trim.Box({side * (wf - 0.28f), d.headY, nose.z + 0.01f}, {0.34f, 0.13f, 0.04f});
        trim.color = kTailLight;
        trim.Box({side * (wr - 0.22f), d.tailY, tail.z - 0.01f}, {0.3f, 0.14f, 0.04f});
    }
    trim.color = kDark;
    trim.Box({0, d.headY - 0.02f, nose.z + 0.005f}, {wf * 0.6f, 0.12f, 0.03f});
    // Three pieces each, so a dent in the middle of the nose moves the middle piece.
    for (int i = -1; i <= 1; ++i) {
        // On the sedan the pieces are centred at -0.6, 0 and 0.6 and are 0.58 wide, which leaves
        // gaps of 0.02.
        const float x = static_cast<float>(i) * 2.0f / 3.0f;
        trim.Box({x * wf, nose.bottom + 0.02f, nose.z + 0.02f}, {wf * 2 / 3 - 0.02f, 0.18f, 0.1f});
        trim.Box({x * wr, tail.bottom + 0.02f, tail.z - 0.02f}, {wr * 2 / 3 - 0.02f, 0.18f, 0.1f});
    }
}

/// Paint, trim and (when given) glass as the sub-meshes of one mesh, in that order.
std::shared_ptr<platform::Mesh> Merge(MeshBuilder& paint, MeshBuilder& trim, const std::string& name,
                                      MeshBuilder* glass = nullptr) {
    std::vector<std::unique_ptr<platform::Mesh>> parts;
    parts.push_back(paint.Build(name));
    parts.push_back(trim.Build(name));
    if (glass) parts.push_back(glass->Build(name));
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = name;
    for (const auto& part : parts) {
        // Each part counts its vertices from 0, so its indices move up by the number already
        // merged: after 100 paint vertices, index 5 of the trim becomes 105. It must be read
        // before the vertices are appended.
        const auto offset = static_cast<std::uint32_t>(mesh->vertices.size());
        // Start and length of this part's run of indices; the start is the end of the list before
        // the part is added.
        mesh->subMeshes.push_back({mesh->triangles.size(), part->triangles.size()});
        mesh->vertices.insert(mesh->vertices.end(), part->vertices.begin(), part->vertices.end());
        mesh->normals.insert(mesh->normals.end(), part->normals.begin(), part->normals.end());
        mesh->tangents.insert(mesh->tangents.end(), part->tangents.begin(), part->tangents.end());
        mesh->uvs.insert(mesh->uvs.end(), part->uvs.begin(), part->uvs.end());
        mesh->colors.insert(mesh->colors.end(), part->colors.begin(), part->colors.end());
        for (std::uint32_t index : part->triangles) mesh->triangles.push_back(index + offset);
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Dents ---------------------------------------------------------------------------------

/// Three numbers in [-1, 1] from a position: the copies of a corner that flat shading
/// makes all move alike, so the dented shell stays closed.
glm::vec3 Jitter(const glm::vec3& p) {
    // Rounding to 1/10000 makes 0 and -0 hash alike.
    auto q = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 10000.0f))); };
    std::uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        h *= 0x846ca68bu;
        h ^= h >> 16;
        // The low 16 bits, 0 to 65535, are mapped to -1 to 1. The hash is mixed again before each
        // axis, so the three numbers come from different states.
        out[i] = static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
    }
    return out;
}

/// Eight shapes by the side of the body a vertex lies on, seen from the body's centre
/// with length and width scaled alike: sector s spans 45 degrees centred on s * 45
/// clockwise from the front, and dents shape (s + 1) mod 8 (shape 0 is the front
/// left). The dent is deepest at the sector's middle and at the outside of the body,
/// and fades to nothing at its edges, so each vertex moves in one shape at most.
void AddDents(platform::Mesh& mesh, const glm::vec3& min, const glm::vec3& max) {
    const glm::vec3 centre = (min + max) * 0.5f;
    const glm::vec3 half = (max - min) * 0.5f;
    // Dents grow with the width of the car: 1 for the sedan, half as wide as 0.9, and 1.33 for the
    // truck at 1.2.
    const float scale = half.x / 0.9f;
    // Each shape needs an entry for every vertex, so all start at zero and only the dented ones
    // are filled in.
    std::vector<std::vector<glm::vec3>> deltas(8, std::vector<glm::vec3>(mesh.vertices.size(), glm::vec3(0)));
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const glm::vec3& p = mesh.vertices[v];
        const float nx = (p.x - centre.x) / half.x, nz = (p.z - centre.z) / half.z;
        // Nothing moves within 0.45 of the half size from the centre; the full effect is reached
        // at 0.95.
        const float outside = std::clamp((std::max(std::fabs(nx), std::fabs(nz)) - 0.45f) / 0.5f, 0.0f, 1.0f);
        if (outside <= 0) continue;
        // The added half sector puts sector borders at multiples of 45. The front left corner, nx
        // = -1 and nz = 1, gives -45 + 22.5 = -22.5, wrapped to 337.5: sector 7, and so shape 0.
        float turn = glm::degrees(std::atan2(nx, nz)) + 22.5f;
        turn = std::fmod(turn + 360.0f, 360.0f);
        const int sector = std::min(7, static_cast<int>(turn / 45.0f));
        // Runs from -1 to 1 across the sector, with 0 in its middle, so the strength below is zero
        // at both borders and neighbouring dents do not tear the shell.
        const float off = (turn - 45.0f * static_cast<float>(sector) - 22.5f) / 22.5f;
        const float strength = outside * (1.0f - off * off);
        if (strength <= 1e-4f) continue;
        const float a = glm::radians(45.0f * static_cast<float>(sector));
        // The sector's own direction, not the vertex's, so the whole dent is pushed in one way.
        const glm::vec3 out(std::sin(a), 0, std::cos(a));
        const glm::vec3 across(out.z, 0, -out.x);
        // Nose and tail (sectors 0 and 4) go in deepest, the sides (2 and 6) least, and the
        // corners lie between.
        const float depth = (sector % 4 == 0 ? 0.5f : sector % 2 == 0 ? 0.3f : 0.42f) * scale;
        const glm::vec3 j = Jitter(p);
        const float sag = p.y > centre.y ? 1.0f : 0.3f;
        // The jitter scales the push to between half and all of the depth and shifts the vertex
        // slightly sideways, which makes the dent look crumpled.
        glm::vec3 d = -out * depth * (0.75f + 0.25f * j.x) + across * (0.05f * j.y) * scale;
        // Downwards by 0.04 to 0.14 before scaling; below the middle of the body only 0.3 of that.
        d.y = -(0.09f + 0.05f * j.z) * sag * scale;
        deltas[static_cast<std::size_t>((sector + 1) % 8)][v] = d * strength;
    }
    // Added in index order, so the shape's number on the mesh and in DentName agree.
    for (int s = 0; s < 8; ++s) mesh.AddBlendShape(CarBodyGeometry::DentName(s), std::move(deltas[static_cast<std::size_t>(s)]));
}

// Cache ---------------------------------------------------------------------------------

// Held for the whole game: a style's meshes are few and small, and a car spawned
// after the last one of its style has gone must not build them all over again.
std::map<std::string, std::shared_ptr<platform::Mesh>, std::less<>> cache;
// Declared after `cache`, which therefore exists before this is set up.
platform::StaticReset reset([] { cache.clear(); });

// Returns the stored mesh for `key`, or runs `make` once and stores its result. `make` must return
// a mesh, and the key must name everything its shape depends on, such as style and door number.
template <class Make>
std::shared_ptr<platform::Mesh> Cached(const std::string& key, Make make) {
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    std::shared_ptr<platform::Mesh> mesh = make();
    mesh->remadeOnLoad = true;  // every CarBodyMesh builds its own on creation
    cache[key] = mesh;
    return mesh;
}

CarBodyGeometry::Layout MakeLayout(const StyleDef& d) {
    CarBodyGeometry::Layout l;
    // Starts inside out, so the first point sets both ends.
    l.min = glm::vec3(1e9f);
    l.max = glm::vec3(-1e9f);
    auto grow = [&](glm::vec3 p) {
        l.min = glm::min(l.min, p);
        l.max = glm::max(l.max, p);
    };
    for (const Hull& h : d.hulls)
        for (const Station& s : h.stations) {
            grow({-h.halfWidth, s.bottom, s.z});
            grow({h.halfWidth, s.top, s.z});
        }
    // Only the roof height matters here: in the tables each cabin lies inside its hull in x and z.
    // For the sedan it raises the top from 0.97 to 1.48. Extras, lights, doors and wheels do not
    // count.
    for (const Cabin& c : d.cabins) grow({0, c.y1, c.z0});
    l.wheelRadius = d.wheelRadius;
    l.wheelWidth = d.wheelWidth;
    const float y = d.wheelRadius;
    // Right before left and front before rear; the doors below follow the same order.
    l.wheels = {glm::vec3(d.wheelX, y, d.frontWheelZ), glm::vec3(-d.wheelX, y, d.frontWheelZ),
                glm::vec3(d.wheelX, y, d.rearWheelZ), glm::vec3(-d.wheelX, y, d.rearWheelZ)};
    const glm::vec3 mirror(-1, 1, 1);
    // Mirroring only flips x, which also fits rear doors: doors 2 and 3 then stand side by side on
    // the back.
    l.doors = {d.frontDoor, d.frontDoor * mirror, d.backDoor, d.backDoor * mirror};
    l.doorSizes = {d.frontDoorSize, d.frontDoorSize, d.backDoorSize, d.backDoorSize};
    return l;
}

/// The convex polygon `ring` (in the x-z plane) grown by `by` on every side.
std::vector<glm::vec2> Grow(const std::vector<glm::vec2>& ring, float by) {
    const std::size_t n = ring.size();
    glm::vec2 mid(0);
    for (const glm::vec2& p : ring) mid += p / static_cast<float>(n);
    auto normal = [&](glm::vec2 a, glm::vec2 b) {
        // The ring may run either way round: the perpendicular is turned to point away from the
        // middle. Two equal corners in a row would leave no edge to normalise.
        glm::vec2 e = glm::normalize(b - a);
        glm::vec2 o(e.y, -e.x);
        return glm::dot(o, (a + b) * 0.5f - mid) < 0 ? -o : o;
    };
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 n0 = normal(ring[(i + n - 1) % n], ring[i]), n1 = normal(ring[i], ring[(i + 1) % n]);
        // Moves the corner so that both of its edges shift by exactly `by`. At a right angle the
        // dot product is 0 and the corner (-0.22, -0.8), grown by 0.09, goes to (-0.31, -0.89).
        out.push_back(ring[i] + (n0 + n1) * (by / (1.0f + glm::dot(n0, n1))));
    }
    return out;
}

}  // namespace

const CarBodyGeometry::Layout& CarBodyGeometry::LayoutOf(Style style) {
    static const std::vector<Layout> layouts = [] {
        std::vector<Layout> out;
        for (const StyleDef& d : Styles()) out.push_back(MakeLayout(d));
        return out;
    }();
    // The index is the position of the entry Def chose, so an unknown style gets the first one's
    // layout, matching its meshes.
    return layouts[static_cast<std::size_t>(&Def(style) - Styles().data())];
}

const char* CarBodyGeometry::StyleName(Style style) { return Def(style).name; }

const char* CarBodyGeometry::DentName(int index) {
    // Clockwise from the front left, in step with the shape numbers AddDents uses; an index
    // outside 0 to 7 gives an empty name.
    static const char* const names[8] = {"DentFrontLeft", "DentFront", "DentFrontRight", "DentRight",
                                         "DentRearRight", "DentRear",  "DentRearLeft",   "DentLeft"};
    return index >= 0 && index < 8 ? names[index] : "";
}

std::shared_ptr<platform::Mesh> CarBodyGeometry::Body(Style style) {
    const StyleDef& d = Def(style);
    // The prefix keeps the kinds of mesh apart in the shared cache, as the style name alone would
    // be the same for body, wheel and shadow.
    return Cached(std::string("body:") + d.name, [&d, style] {
        MeshBuilder paint, trim, glass;
        for (const Hull& h : d.hulls) AddHull(paint, trim, h);
        for (const Cabin& c : d.cabins) AddCabin(paint, glass, c);
        for (const Extra& e : d.extras) {
            MeshBuilder& b = e.painted ? paint : trim;
            b.color = e.color;
            b.Box(e.centre, e.size);
        }
        AddLightsAndBumpers(trim, d);
        std::shared_ptr<platform::Mesh> mesh = Merge(paint, trim, std::string(d.name) + " Body", &glass);
        const Layout& l = LayoutOf(style);
        // Comes after the merge, because the deltas follow the final vertex order; lights, bumpers
        // and glass are dented with the shell.
        AddDents(*mesh, l.min, l.max);
        return mesh;
    });
}

// Fills the cache in advance with seven meshes per style and three arrows. The results are dropped
// here, but the cache keeps them.
void CarBodyGeometry::BuildAll() {
    for (int s = 0; s < styleCount; ++s) {
        const auto style = static_cast<Style>(s);
        Body(style);
        for (int door = 0; door < 4; ++door) Door(style, door);
        Wheel(style);
        Shadow(style);
    }
    for (int d = 0; d < 3; ++d) Arrow(static_cast<Direction>(d));
}

std::shared_ptr<platform::Mesh> CarBodyGeometry::Door(Style style, int index) {
    const StyleDef& d = Def(style);
    // Clamped before the key is made, so an index out of range shares the nearest door's mesh.
    index = std::clamp(index, 0, 3);
    return Cached(std::string("door:") + d.name + std::to_string(index), [&d, style, index] {
        const Layout& l = LayoutOf(style);
        const glm::vec3 size = l.doorSizes[static_cast<std::size_t>(index)];
        MeshBuilder paint, trim;
        // Built around its own middle; the layout's door centre says where it goes on the car.
        paint.Box({0, 0, 0}, size);
        trim.color = kDark;
        if (d.rearDoors && index >= 2) {
            // Back doors meet in the middle; the handles sit at the meeting edge.
            const float inner = index == 2 ? -1.0f : 1.0f;
            // On the truck this is 0.48 from the door's middle, so with the doors placed at 0.59
            // and -0.59 the handles end up 0.11 either side of the centre line.
            trim.Box({inner * (size.x * 0.5f - 0.1f), 0, -(size.z * 0.5f + 0.01f)}, {0.05f, 0.22f, 0.02f});
        } else {
            const float out = index % 2 == 0 ? 1.0f : -1.0f;
            // Even doors are on the right and have their outer face at +x, odd ones at -x. The
            // handle sits behind the door's middle and above it.
            trim.Box({out * (size.x * 0.5f + 0.01f), size.y * 0.2f, -size.z * 0.25f}, {0.02f, 0.05f, 0.16f});
        }
        return Merge(paint, trim, std::string(d.name) + " Door" + std::to_string(index));
    });
}

std::shared_ptr<platform::Mesh> CarBodyGeometry::Wheel(Style style) {
    const StyleDef& d = Def(style);
    return Cached(std::string("wheel:") + d.name, [&d] {
        MeshBuilder b;
        // A wheel is a few pixels on the road: an eight-sided tyre and a six-sided hub
        // look as round there as ten sides did, in two thirds of the triangles.
        b.color = kTyre;
        b.Cylinder({0, 0, 0}, d.wheelRadius, d.wheelWidth, 8);
        b.color = kHub;
        b.Cylinder({0, 0, 0}, d.wheelRadius * 0.55f, d.wheelWidth + 0.02f, 6);
        std::unique_ptr<platform::Mesh> mesh = b.Build(std::string(d.name) + " Wheel");
        return std::shared_ptr<platform::Mesh>(std::move(mesh));
    });
}

std::shared_ptr<platform::Mesh> CarBodyGeometry::Shadow(Style style) {
    const StyleDef& d = Def(style);
    return Cached(std::string("shadow:") + d.name, [&d, style] {
        const Layout& l = LayoutOf(style);
        // The body is symmetrical, so its largest x serves both sides. The sedan's shadow reaches
        // 1.05 to each side and 2.4 to front and back, lifted 0.02 off the ground.
        const float x = l.max.x + 0.15f, z0 = l.min.z - 0.2f, z1 = l.max.z + 0.2f, cut = 0.4f, y = 0.02f;
        MeshBuilder b;
        b.color = Color::black();
        OutFan(b,
               {{-x + cut, y, z0}, {-x, y, z0 + cut}, {-x, y, z1 - cut}, {-x + cut, y, z1},
                {x - cut, y, z1},  {x, y, z1 - cut},  {x, y, z0 + cut},  {x - cut, y, z0}},
               {0, 1, 0});
        return std::shared_ptr<platform::Mesh>(b.Build(std::string(d.name) + " Shadow"));
    });
}

std::shared_ptr<platform::Mesh> CarBodyGeometry::Arrow(Direction direction) {
    const int which = static_cast<int>(direction);
    return Cached("arrow:" + std::to_string(which), [which] {
        // Convex pieces in x-z, drawn for a turn to the right and mirrored for the left.
        std::vector<std::vector<glm::vec2>> pieces;
        if (which == static_cast<int>(Direction::FORWARD)) {
            pieces = {{{-0.22f, -0.8f}, {-0.22f, 0.15f}, {0.22f, 0.15f}, {0.22f, -0.8f}},
                      {{-0.62f, 0.15f}, {0, 0.85f}, {0.62f, 0.15f}}};
        } else {
            // Each direction other than FORWARD and LEFT keeps the right turn as drawn. Mirroring
            // reverses the corner order, which Grow and OutFan both allow for.
            const float m = which == static_cast<int>(Direction::LEFT) ? -1.0f : 1.0f;
            pieces = {{{-0.6f, -0.8f}, {-0.6f, 0.27f}, {-0.16f, 0.27f}, {-0.16f, -0.8f}},
                      {{-0.6f, -0.17f}, {-0.6f, 0.27f}, {0.25f, 0.27f}, {0.25f, -0.17f}},
                      {{0.2f, -0.55f}, {0.2f, 0.65f}, {0.85f, 0.05f}}};
            for (auto& piece : pieces)
                for (glm::vec2& p : piece) p.x *= m;
        }
        MeshBuilder b;
        auto add = [&b](const std::vector<glm::vec2>& ring, float y) {
            std::vector<glm::vec3> flat;
            for (const glm::vec2& p : ring) flat.push_back({p.x, y, p.y});
            // Faces up, so the arrow is seen from above; the second number of each corner becomes
            // z.
            OutFan(b, flat, {0, 1, 0});
        };
        // The dark rim first and just below, so the arrow reads on any roof or road.
        b.color = kRim;
        for (const auto& piece : pieces) add(Grow(piece, 0.09f), 0);
        b.color = Color::white();
        // Raised by 0.015, so the white does not lie in the same plane as the rim it covers.
        for (const auto& piece : pieces) add(piece, 0.015f);
        const char* names[3] = {"Forward", "Right", "Left"};
        return std::shared_ptr<platform::Mesh>(b.Build(std::string("Arrow ") + names[which % 3]));
    });
}
