#include "CityLayout.h"

#include <cmath>
#include <limits>

glm::vec3 CityLayout::Out(int arm) {
    switch (arm) {
        case North: return {0, 0, 1};
        case East: return {1, 0, 0};
        case South: return {0, 0, -1};
        default: return {-1, 0, 0};
    }
}

glm::vec3 CityLayout::RightOf(const glm::vec3& h) { return {h.z, 0, -h.x}; }

CityLayout::Link CityLayout::Neighbour(int j, int arm) const {
    const Junction& a = junctions[static_cast<std::size_t>(j)];
    const glm::vec3 out = Out(arm);
    Link best;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < junctions.size(); ++k) {
        if (static_cast<int>(k) == j) continue;
        const glm::vec3 d = junctions[k].centre - a.centre;
        const float along = d.x * out.x + d.z * out.z;
        const float side = std::fabs(d.x * out.z - d.z * out.x);
        if (along <= 0 || side > 0.01f || along >= bestDistance) continue;
        const int back = (arm + 2) % 4;
        if (!junctions[k].arms[static_cast<std::size_t>(back)]) continue;
        bestDistance = along;
        best = {static_cast<int>(k), back};
    }
    return best;
}

float CityLayout::ArmLength(int j, int arm) const {
    const Link l = Neighbour(j, arm);
    if (l.junction < 0) return kJunctionHalf + kStub;
    const glm::vec3 d = junctions[static_cast<std::size_t>(l.junction)].centre - junctions[static_cast<std::size_t>(j)].centre;
    return std::sqrt(d.x * d.x + d.z * d.z) - kJunctionHalf;
}

namespace {
CityLayout::Junction At(float x, float z, int source, std::array<bool, 4> arms = {true, true, true, true}) {
    CityLayout::Junction j;
    j.centre = {x, 0, z};
    j.source = source;
    j.arms = arms;
    return j;
}
}  // namespace

// A grid of four-way junctions, 4 across and 4 deep; the sources alternate so traffic
// flows north-south through one junction and east-west through the next.
CityLayout CityLayout::City() {
    CityLayout c;
    c.name = "City";
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int source = (row + col) % 2 == 0 ? South : West;
            c.junctions.push_back(At(-84.0f + 56.0f * static_cast<float>(col), -84.0f + 56.0f * static_cast<float>(row), source));
        }
    return c;
}

// A main road from west to east crossed by a north-south road at a four-way junction,
// with T-junctions of side streets along both, on longer roads than in town.
CityLayout CityLayout::Suburb() {
    CityLayout c;
    c.name = "Suburb";
    const bool T = true, F = false;
    c.junctions.push_back(At(0, 0, West));                                  // the crossroads
    c.junctions.push_back(At(-70, 0, West, {T, T, F, T}));                  // side street north
    c.junctions.push_back(At(-140, 0, East, {F, T, T, T}));                 // side street south
    c.junctions.push_back(At(70, 0, East, {F, T, T, T}));
    c.junctions.push_back(At(140, 0, West, {T, T, F, T}));
    c.junctions.push_back(At(0, 72, South));                                // on the north road
    c.junctions.push_back(At(0, 144, North, {T, F, T, T}));
    c.junctions.push_back(At(0, -72, North));
    c.junctions.push_back(At(0, -144, South, {T, F, T, T}));
    // The side streets' own junctions: they join back into loops with the main roads.
    c.junctions.push_back(At(-70, 72, East, {F, T, T, F}));                 // corner
    c.junctions.push_back(At(70, -72, West, {T, F, F, T}));                 // corner
    c.junctions.push_back(At(140, 72, South, {F, F, T, T}));                // corner
    c.junctions.push_back(At(-140, -72, North, {T, T, F, F}));              // corner
    return c;
}

// Three rows of junctions on a wide grid; a rail line runs east-west between the
// first two rows and crosses every north-south road there.
CityLayout CityLayout::Industrial() {
    CityLayout c;
    c.name = "Industrial";
    const float xs[3] = {-70, 0, 70};
    const float zs[3] = {-80, 0, 64};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            std::array<bool, 4> arms{true, true, true, true};
            if (row == 2 && col == 1) arms = {false, true, true, true};  // a T onto the top road
            const int source = (row + col) % 2 == 0 ? North : East;
            c.junctions.push_back(At(xs[col], zs[row], source, arms));
        }
    c.hasRail = true;
    c.railZ = -40;
    return c;
}
