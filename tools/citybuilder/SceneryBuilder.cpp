/*
 * Turns a road layout into one tree of scenery: ground, pavements, ring islands, an optional rail
 * line with its crossings, and a grid of lots filled with buildings and trees. Build works through
 * these in turn, taking colours and lot kinds from the palette of the layout's style. For the lots
 * it asks DistanceToRoad how far each grid point is from roads and rail, and a hash of the grid
 * position picks what stands there. Nothing is random, so the same layout gives the same tree. The
 * layout is held by reference and has to outlive the builder.
 */
#include "SceneryBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "PropMaker.h"
#include "platform/core/Node.h"

using platform::Color;
using platform::ModelPart;
using platform::Node;

namespace {

constexpr float kH = CityLayout::kJunctionHalf;
constexpr float kLot = 15;  // spacing of building lots

// Unsigned arithmetic wraps by definition, so the result is the same on every run and platform
// with 32-bit unsigned. The shifts fold high bits into low ones, because the callers use
// remainders and neighbouring lots should not get similar values.
unsigned Mix(int a, int b, unsigned salt) {
    unsigned h = static_cast<unsigned>(a) * 2654435761u ^ static_cast<unsigned>(b) * 40503u ^ salt * 2246822519u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}

using Parts = std::vector<ModelPart>;

// A kind of lot: its solid parts, and leaves drawn cut out of the foliage mask.
struct Kind {
    // Not explicit on purpose of use: a plain parts list converts to a Kind without leaves, so
    // towers and trees can stand in the same palette list.
    Kind(Parts solidParts, Parts leafParts = {}) : solid(std::move(solidParts)), leaves(std::move(leafParts)) {}
    Parts solid, leaves;
};

// Window bands start at 3 and repeat every 3.5 while they are below height - 1, which keeps them
// clear of the roof. A height of 10 gives two bands, at 3 and 6.5; a height of 22 gives six, the
// last at 20.5.
Parts Tower(float height, Color wall, Color roof) {
    Parts p = {PropMaker::Box({0, height * 0.5f, 0}, {11, height, 11}, wall),
               PropMaker::Box({0, height + 0.4f, 0}, {9, 0.8f, 9}, roof)};
    // Window bands, a little proud of the walls.
    for (float y = 3; y < height - 1; y += 3.5f)
        p.push_back(PropMaker::Box({0, y, 0}, {11.2f, 1.1f, 11.2f}, Color(0.45f, 0.6f, 0.72f, 1)));
    return p;
}

// The front is towards -z, where the door stands just outside the wall face at -3.5. The green
// base of 13 by 12 is the widest part and still fits a lot of 15.
Parts House(Color wall, Color roof) {
    return {PropMaker::Box({0, 2.2f, 0}, {9, 4.4f, 7}, wall), PropMaker::Box({0, 5.2f, 0}, {9.6f, 1.6f, 7.6f}, roof),
            PropMaker::Box({0, 6.4f, 0}, {9.6f, 0.9f, 4.0f}, roof), PropMaker::Box({0, 1.2f, -3.55f}, {1.4f, 2.4f, 0.1f}, Color(0.4f, 0.25f, 0.15f, 1)),
            PropMaker::Box({0, 0.3f, 0}, {13, 0.6f, 12}, Color(0.35f, 0.55f, 0.3f, 1))};
}

// All measures are fractions of the height. The trunk ends at 0.45, just inside the inner crown
// that starts at 0.43, and the upper leaves end at exactly the full height.
Kind Tree(float height, Color leaves) {
    // An inner crown stays solid, so the canopy reads as full through the gaps of the outer one.
    return {{PropMaker::Post({0, 0, 0}, height * 0.45f, 0.5f, Color(0.4f, 0.27f, 0.15f, 1), 6),
             PropMaker::Box({0, height * 0.62f, 0}, {height * 0.4f, height * 0.38f, height * 0.4f},
                            Color(leaves.r * 0.7f, leaves.g * 0.7f, leaves.b * 0.7f, 1), {0, 45, 0})},
            {PropMaker::Box({0, height * 0.6f, 0}, {height * 0.55f, height * 0.5f, height * 0.55f}, leaves, {0, 45, 0}),
             PropMaker::Box({0, height * 0.85f, 0}, {height * 0.35f, height * 0.3f, height * 0.35f}, leaves, {0, 20, 0})}};
}

Parts Warehouse(Color wall, Color roof) {
    return {PropMaker::Box({0, 3.5f, 0}, {12, 7, 12}, wall), PropMaker::Box({0, 7.4f, 0}, {12.4f, 0.8f, 12.4f}, roof),
            PropMaker::Box({0, 2.2f, -6.05f}, {5, 4.4f, 0.1f}, Color(0.3f, 0.3f, 0.32f, 1))};
}

// The tanks stand on a base of 13 by 13, within the lot spacing of 15.
Parts Tanks() {
    const Color steel(0.75f, 0.76f, 0.78f, 1);
    return {PropMaker::Post({-3, 0, -3}, 7, 5.5f, steel, 10), PropMaker::Post({3, 0, 3}, 7, 5.5f, steel, 10),
            PropMaker::Post({3, 0, -3}, 5, 4.5f, Color(0.85f, 0.85f, 0.8f, 1), 10),
            PropMaker::Box({0, 0.2f, 0}, {13, 0.4f, 13}, Color(0.5f, 0.5f, 0.48f, 1))};
}

// The shaft starts at the ground inside the building and rises to 22, where the slightly wider cap
// sits on it.
Parts Chimney() {
    return {PropMaker::Box({0, 3, 0}, {11, 6, 9}, Color(0.55f, 0.35f, 0.28f, 1)),
            PropMaker::Post({3, 0, 2}, 22, 2.2f, Color(0.6f, 0.4f, 0.32f, 1), 8),
            PropMaker::Post({3, 22, 2}, 1.2f, 2.5f, Color(0.85f, 0.85f, 0.85f, 1), 8)};
}

// The position in kinds is what the lot hash selects, so reordering or resizing the list changes
// what stands on existing lots.
struct Palette {
    Color ground, pavement;
    std::vector<Kind> kinds;
};

// Any style other than the two named here gets the last palette, so an unknown name is no error
// and kinds is never empty.
Palette PaletteOf(const std::string& name) {
    Palette p;
    if (name == "City") {
        p.ground = Color(0.42f, 0.44f, 0.42f, 1);
        p.pavement = Color(0.72f, 0.71f, 0.68f, 1);
        p.kinds = {Tower(14, Color(0.8f, 0.72f, 0.6f, 1), Color(0.4f, 0.38f, 0.36f, 1)),
                   Tower(22, Color(0.62f, 0.66f, 0.72f, 1), Color(0.35f, 0.37f, 0.4f, 1)),
                   Tower(30, Color(0.88f, 0.86f, 0.82f, 1), Color(0.5f, 0.3f, 0.25f, 1)),
                   Tower(10, Color(0.7f, 0.45f, 0.38f, 1), Color(0.3f, 0.3f, 0.3f, 1)),
                   Tree(7, Color(0.3f, 0.55f, 0.28f, 1))};
    } else if (name == "Suburb") {
        p.ground = Color(0.45f, 0.62f, 0.36f, 1);
        p.pavement = Color(0.76f, 0.75f, 0.7f, 1);
        p.kinds = {House(Color(0.95f, 0.9f, 0.8f, 1), Color(0.65f, 0.25f, 0.2f, 1)),
                   House(Color(0.75f, 0.82f, 0.9f, 1), Color(0.35f, 0.35f, 0.4f, 1)),
                   House(Color(0.95f, 0.85f, 0.55f, 1), Color(0.5f, 0.3f, 0.2f, 1)),
                   Tree(8, Color(0.25f, 0.5f, 0.22f, 1)), Tree(6, Color(0.4f, 0.62f, 0.25f, 1))};
    } else {
        p.ground = Color(0.55f, 0.52f, 0.45f, 1);
        p.pavement = Color(0.66f, 0.65f, 0.62f, 1);
        p.kinds = {Warehouse(Color(0.6f, 0.65f, 0.7f, 1), Color(0.4f, 0.42f, 0.45f, 1)),
                   Warehouse(Color(0.8f, 0.6f, 0.35f, 1), Color(0.45f, 0.4f, 0.35f, 1)), Tanks(), Chimney(),
                   Tree(6, Color(0.35f, 0.5f, 0.3f, 1))};
    }
    return p;
}

}  // namespace

SceneryBuilder::SceneryBuilder(const CityLayout& l, std::vector<Reserved> r) : layout(l), reserved(std::move(r)) {}

// Takes the smallest distance to any arm, ring or the rail. The result can be below zero on a wide
// street, and stays at the largest float if there is nothing to measure.
float SceneryBuilder::DistanceToRoad(const glm::vec3& p) const {
    float best = std::numeric_limits<float>::max();
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        const CityLayout::Junction& junction = layout.junctions[j];
        const glm::vec3 c = junction.centre;
        for (int a = 0; a < 4; ++a) {
            if (!junction.arms[static_cast<std::size_t>(a)]) continue;
            const glm::vec3 out = CityLayout::Out(a);
            const float length = layout.ArmLength(static_cast<int>(j), a) + CityLayout::Half(junction);
            const glm::vec3 d = p - c;
            // Projects the point onto the arm and clamps it to the arm's ends, so a point past the
            // end is measured to the end itself. This relies on Out having unit length.
            const float along = std::clamp(d.x * out.x + d.z * out.z, 0.0f, length);
            const glm::vec3 q = c + out * along;
            // A wide street reaches further from its middle line.
            const float wider = std::max(CityLayout::RightEdge(junction, a), CityLayout::LeftEdge(junction, a)) -
                                CityLayout::kLaneWidth;
            // Only the width beyond one lane is taken off, so a side two lanes wide counts one
            // lane nearer, while a narrow street is not moved further away.
            best = std::min(best, std::hypot(p.x - q.x, p.z - q.z) - std::max(wider, 0.0f));
        }
        // Measured to the nearer edge of the ring's lane, from inside as well as outside: with
        // radius 12, a point 20 from the centre gets 8 less half a lane.
        if (junction.ringRadius > 0)
            best = std::min(best, std::fabs(std::hypot(p.x - c.x, p.z - c.z) - junction.ringRadius) -
                                      CityLayout::kLaneWidth * 0.5f);
    }
    // The line counts along its whole length, whatever x is. The added 1 lets lots stand one unit
    // closer to it than to a road's middle line.
    if (layout.hasRail) best = std::min(best, std::fabs(p.z - layout.railZ) + 1);
    return best;
}

// The layout needs at least one junction, since the bounds below start at opposite extremes and
// only junctions bring them together. The lot count is not reset here, so use one builder for each
// tree if buildings() is to count that tree alone.
std::unique_ptr<Node> SceneryBuilder::Build() {
    const Palette palette = PaletteOf(layout.style);
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const auto& j : layout.junctions) {
        low = glm::min(low, j.centre);
        high = glm::max(high, j.centre);
    }
    const float margin = kH + CityLayout::kStub + 40;
    low -= glm::vec3(margin, 0, margin);
    high += glm::vec3(margin, 0, margin);

    auto root = std::make_unique<Node>(layout.name);
    const glm::vec3 middle = (low + high) * 0.5f;
    const glm::vec3 extent = high - low;
    // The top of the ground is at y 0 and it reaches 100 past the bounds on each side, further
    // than the rail line's 60.
    root->AddChild(PropMaker::Model("Ground", {PropMaker::Box({middle.x, -0.1f, middle.z}, {extent.x + 200, 0.2f, extent.z + 200}, palette.ground)}));

    // Pavements along both sides of every road, from junction edge to junction edge.
    Parts pavements, islands;
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        const CityLayout::Junction& junction = layout.junctions[j];
        const glm::vec3 c = junction.centre;
        const float half = CityLayout::Half(junction);
        for (int a = 0; a < 4; ++a) {
            if (!junction.arms[static_cast<std::size_t>(a)]) continue;
            const CityLayout::Link link = layout.Neighbour(static_cast<int>(j), a);
            // Each road between two junctions once, from the junction with the lower index.
            if (link.junction >= 0 && link.junction < static_cast<int>(j)) continue;
            const glm::vec3 out = CityLayout::Out(a);
            // A road to a neighbour has its pavement end ArmLength from the centre. An arm without
            // a neighbour, marked by a negative index, goes on for half + 40 beyond that.
            const float length = layout.ArmLength(static_cast<int>(j), a) - half + (link.junction < 0 ? half + 40 : 0);
            const glm::vec3 mid = c + out * (half + length * 0.5f);
            const glm::vec3 size = std::fabs(out.x) > 0.5f ? glm::vec3(length, 0.3f, CityLayout::kPavement)
                                                           : glm::vec3(CityLayout::kPavement, 0.3f, length);
            // Right of the heading in, and left of it.
            const glm::vec3 in = -out;
            // The offset is the lane edge plus half a pavement, so the strip's inner side lies on
            // the lane edge. Positive is to the right of the heading in, negative to the left.
            for (float s : {CityLayout::RightEdge(junction, a) + CityLayout::kPavement * 0.5f,
                            -(CityLayout::LeftEdge(junction, a) + CityLayout::kPavement * 0.5f)})
                pavements.push_back(PropMaker::Box(mid + CityLayout::RightOf(in) * s, size, palette.pavement));
        }
        if (junction.ringRadius > 0) {
            // The ring's island: a kerb and grass, with a tree in the middle.
            const float island = junction.ringRadius - CityLayout::kLaneWidth * 0.5f;
            islands.push_back(PropMaker::Post(c, 0.3f, island * 2, palette.pavement, 24));
            islands.push_back(
                PropMaker::Post(c + glm::vec3(0, 0.01f, 0), 0.35f, island * 2 - 1.4f, Color(0.38f, 0.6f, 0.3f, 1), 24));
            // A ring junction gets no corner pieces.
            continue;
        }
        // Corner pieces joining the pavements round the junction, reaching in to the
        // pavements of narrow (one-way) streets.
        auto edge = [&](int arm, bool rightOfIn) {
            if (!junction.arms[static_cast<std::size_t>(arm)]) return CityLayout::kLaneWidth;
            return rightOfIn ? CityLayout::RightEdge(junction, arm) : CityLayout::LeftEdge(junction, arm);
        };
        const float outer = kH + 0.5f + (CityLayout::kPavement + 1) * 0.5f;
        for (float x : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                // The street on this side north or south, and the one east or west; the
                // right of the heading into the north arm is west, into the east arm north.
                const float across = z > 0 ? edge(CityLayout::North, x < 0) : edge(CityLayout::South, x > 0);
                const float along = x > 0 ? edge(CityLayout::East, z > 0) : edge(CityLayout::West, z < 0);
                // Starts 0.25 inside the pavement's outer side so that the pieces overlap without
                // a gap: an edge of 3 and a pavement of 2 would give 4.75. The cap at kH - 1.75
                // keeps inner below outer, so the box never gets a zero or negative size on wide
                // streets.
                const float innerX = std::min(across + CityLayout::kPavement - 0.25f, kH - 1.75f);
                const float innerZ = std::min(along + CityLayout::kPavement - 0.25f, kH - 1.75f);
                pavements.push_back(
                    PropMaker::Box(c + glm::vec3(x * (innerX + outer) * 0.5f, 0, z * (innerZ + outer) * 0.5f),
                                   {outer - innerX, 0.3f, outer - innerZ}, palette.pavement));
            }
    }
    if (!islands.empty()) root->AddChild(PropMaker::Model("Islands", std::move(islands)));
    root->AddChild(PropMaker::Model("Pavements", std::move(pavements)));

    if (layout.hasRail) {
        const float from = low.x - 60, to = high.x + 60;
        // The bed (top 0.015) and the sleepers (top 0.025) lie under the roads' asphalt
        // (0.03), so a level crossing shows its road with the rails on it.
        Parts rail = {PropMaker::Box({(from + to) * 0.5f, -0.005f, layout.railZ}, {to - from, 0.04f, 4.2f}, Color(0.5f, 0.45f, 0.4f, 1))};
        // Sleepers are 0.5 wide and lie every 2 units over the whole bed.
        for (float x = from; x < to; x += 2.0f)
            rail.push_back(PropMaker::Box({x, 0.005f, layout.railZ}, {0.5f, 0.04f, 3.2f}, Color(0.35f, 0.26f, 0.2f, 1)));
        for (float z : {-0.75f, 0.75f})
            rail.push_back(PropMaker::Box({(from + to) * 0.5f, 0.1f, layout.railZ + z}, {to - from, 0.14f, 0.15f}, Color(0.6f, 0.6f, 0.62f, 1)));
        root->AddChild(PropMaker::Model("Rail", std::move(rail)));
        // At every road that crosses the line: stop lines and a yellow hatch on the road,
        // which read from high above, and raised barriers either side, striped red and
        // white with a red lamp on top.
        const Color red(0.95f, 0.1f, 0.1f, 1), white(0.95f, 0.95f, 0.95f, 1);
        const Color yellow(0.98f, 0.8f, 0.1f, 1);
        for (const auto& j : layout.junctions) {
            // Each crossing is found from its southern side only, so a road over the line is not
            // marked from both ends. Any north arm that starts south of the line counts as
            // crossing it.
            if (!(j.centre.z < layout.railZ) || !j.arms[CityLayout::North]) continue;
            const float road = CityLayout::kLaneWidth * 2;
            Parts marks;
            // The stop lines' inner edges are 4.25 from the rail's middle. The hatch bars below, 5
            // long and turned by 40 degrees, reach only about 2.1 from it and so stay between
            // them.
            for (float s : {-1.0f, 1.0f})
                marks.push_back(PropMaker::Box({j.centre.x, 0.05f, layout.railZ + s * 4.6f}, {road, 0.02f, 0.7f}, white));
            // Slanted bars whose ends stay on the road and between the stop lines.
            for (int k = -2; k <= 2; ++k)
                marks.push_back(PropMaker::Box({j.centre.x + 1.1f * static_cast<float>(k), 0.045f, layout.railZ},
                                               {0.45f, 0.02f, 5.0f}, yellow, {0, 40, 0}));
            root->AddChild(PropMaker::Model("CrossingMarks", std::move(marks)));
            // The two barriers stand diagonally opposite, each before the line on the right of
            // someone approaching it: the one at +x is on the south side, the one at -x on the
            // north.
            for (float s : {-1.0f, 1.0f}) {
                Parts parts = {PropMaker::Box({0, 0.6f, 0}, {0.9f, 1.2f, 0.9f}, Color(0.2f, 0.2f, 0.2f, 1)),
                               PropMaker::Box({0, 6.4f, 0}, {0.8f, 0.4f, 0.8f}, red)};
                // Five blocks of height 1 fill the space from the base's top at 1.2 to the lamp's
                // underside at 6.2, red at both ends.
                for (int k = 0; k < 5; ++k)
                    parts.push_back(PropMaker::Box({0, 1.7f + static_cast<float>(k), 0}, {0.4f, 1.0f, 0.4f}, k % 2 ? white : red));
                auto barrier = PropMaker::Model("Barrier", std::move(parts));
                barrier->setPosition({j.centre.x + s * (CityLayout::kLaneWidth + 1.2f), 0, layout.railZ - s * 3.5f});
                root->AddChild(std::move(barrier));
            }
        }
    }

    // Buildings and trees on every lot clear of the roads and the reserved spots.
    Node& blocks = root->AddChild("Blocks");
    // Rounds down, and the loops include the last index, so an extent of 100 gives seven columns,
    // at 0 to 90 from the low edge.
    const int nx = static_cast<int>(extent.x / kLot), nz = static_cast<int>(extent.z / kLot);
    for (int ix = 0; ix <= nx; ++ix) {
        for (int iz = 0; iz <= nz; ++iz) {
            const glm::vec3 p(low.x + static_cast<float>(ix) * kLot, 0, low.z + static_cast<float>(iz) * kLot);
            // The lower limit below adds half a lot to the lane and pavement, because the distance
            // is taken at the lot's centre and the building spreads out from there.
            const float road = DistanceToRoad(p);
            // Far from every road the ground stays bare: no view reaches it.
            if (road < CityLayout::kLaneWidth + CityLayout::kPavement + kLot * 0.5f || road > 60) continue;
            bool free = true;
            // Tests only the lot's centre, so a reserved radius has to include room for half a
            // building. The distance is three-dimensional, so a centre's height counts too.
            for (const Reserved& r : reserved) free = free && glm::distance(p, r.centre) > r.radius;
            if (!free) continue;
            // The salt is the length of the name, so renaming a network to another length
            // reshuffles its lots.
            const unsigned roll = Mix(ix, iz, static_cast<unsigned>(layout.name.size()));
            if (roll % 9 == 0) continue;  // an empty lot now and then
            // Dividing by 9 first uses the part of the hash that the empty-lot test left alone. A
            // roll of 1000 has remainder 1, so the lot is filled; 111 % 5 = 1 picks the second
            // kind, and 10 % 4 = 2 below turns it by 180 degrees.
            const std::size_t kind = roll / 9 % palette.kinds.size();
            const Kind& k = palette.kinds[kind];
            // The parts are copied unchanged, and position and turn go on the node, so lots of one
            // kind keep equal parts and can share a mesh.
            auto building = PropMaker::Model("Lot " + std::to_string(ix) + "," + std::to_string(iz), k.solid);
            // Leaves need a node of their own because a model is drawn in one look. As a child it
            // moves and turns with the lot.
            if (!k.leaves.empty()) building->AddChild(PropMaker::Model("Leaves", k.leaves, PropMaker::Look::Foliage));
            building->setPosition(p);
            building->setEulerAngles({0, static_cast<float>(roll / 97 % 4) * 90.0f, 0});
            blocks.AddChild(std::move(building));
            ++lots;
        }
    }
    return root;
}
