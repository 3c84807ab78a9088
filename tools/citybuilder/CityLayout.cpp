/*
 * Works out the geometry of a junction plan: where an arm leads, how far it reaches and where its
 * lanes and edges lie across the road. Neighbour scans the junctions anew on each call; ArmLength
 * measures to the junction it finds, and Fault compares lanes with it. A plan needs to pass Fault
 * before LevelBuilder uses it, because the builder joins lanes of meeting arms by the same number.
 */
#include "CityLayout.h"

#include <cmath>
#include <limits>
#include <string>

glm::vec3 CityLayout::Out(int arm) {
    switch (arm) {
        case North: return {0, 0, 1};
        case East: return {1, 0, 0};
        case South: return {0, 0, -1};
        default: return {-1, 0, 0};
    }
}

// A quarter turn clockwise seen from above: north (0, 0, 1) gives east (1, 0, 0).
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
        // The offset is split along the arm and across it: a junction counts only if it lies ahead
        // and at most 0.01 off the axis.
        const float side = std::fabs(d.x * out.z - d.z * out.x);
        if (along <= 0 || side > 0.01f || along >= bestDistance) continue;
        const int back = (arm + 2) % 4;
        // A junction with no arm facing back is passed over, so the search can still settle on one
        // farther along.
        if (!junctions[k].arms[static_cast<std::size_t>(back)]) continue;
        bestDistance = along;
        best = {static_cast<int>(k), back};
    }
    return best;
}

// Includes this junction's own half: two plain junctions 100 apart give 100 - 9 = 91, a plain arm
// off the map 9 + 48 = 57.
float CityLayout::ArmLength(int j, int arm) const {
    const Link l = Neighbour(j, arm);
    if (l.junction < 0) return Half(junctions[static_cast<std::size_t>(j)]) + kStub;
    const Junction& other = junctions[static_cast<std::size_t>(l.junction)];
    const glm::vec3 d = other.centre - junctions[static_cast<std::size_t>(j)].centre;
    return std::sqrt(d.x * d.x + d.z * d.z) - Half(other);
}

float CityLayout::Half(const Junction& junction) {
    // A roundabout's arms meet its ring a little outside the ring's outer lane.
    return junction.ringRadius > 0 ? junction.ringRadius + kLaneWidth * 0.5f + 6 : kJunctionHalf;
}

float CityLayout::LaneOffset(const Junction& junction, int arm, int lane) {
    const auto a = static_cast<std::size_t>(arm);
    // Lanes in lie right of the middle line, lanes out left of it; the whole set is
    // shifted so that it sits on the middle line.
    const float shift = static_cast<float>(junction.lanesOut[a] - junction.lanesIn[a]) * kLaneWidth * 0.5f;
    // With one lane each way, lanes 0 and -1 run at 2 and -2. With two in and none out the shift
    // is -4, so lanes 0 and 1 run at -2 and 2.
    return (static_cast<float>(lane) + 0.5f) * kLaneWidth + shift;
}

float CityLayout::RightEdge(const Junction& junction, int arm) {
    // Lane number lanesIn is one past the outermost lane in, so the edge is half a width short of
    // its centre: 6 - 2 = 4 on a two-way street.
    return LaneOffset(junction, arm, junction.lanesIn[static_cast<std::size_t>(arm)]) - kLaneWidth * 0.5f;
}

float CityLayout::LeftEdge(const Junction& junction, int arm) {
    // Negated, so the distance to the left comes out positive.
    return -(LaneOffset(junction, arm, -junction.lanesOut[static_cast<std::size_t>(arm)]) - kLaneWidth * 0.5f);
}

std::string CityLayout::Fault() const {
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        const Junction& junction = junctions[j];
        const std::string at = name + " junction " + std::to_string(j);
        const auto s = static_cast<std::size_t>(junction.source);
        if (!junction.arms[s] || junction.lanesIn[s] < 1) return at + ": its source arm has no lane in";
        int out = 0;
        for (std::size_t a = 0; a < 4; ++a) {
            if (!junction.arms[a]) continue;
            if (junction.lanesIn[a] < 0 || junction.lanesIn[a] > 2 || junction.lanesOut[a] < 0 ||
                junction.lanesOut[a] > 2)
                return at + ": an arm has other than 0 to 2 lanes";
            if (junction.lanesIn[a] + junction.lanesOut[a] == 0) return at + ": an arm has no lane";
            if (junction.ringRadius > 0 && (junction.lanesIn[a] > 1 || junction.lanesOut[a] > 1))
                return at + ": a roundabout's arms have one lane each way at most";
            out += junction.lanesOut[a];
            const Link l = Neighbour(static_cast<int>(j), static_cast<int>(a));
            if (l.junction < 0) continue;
            const Junction& other = junctions[static_cast<std::size_t>(l.junction)];
            const auto b = static_cast<std::size_t>(l.arm);
            if (other.lanesIn[b] != junction.lanesOut[a] || other.lanesOut[b] != junction.lanesIn[a])
                return at + ": its lanes do not match those of junction " + std::to_string(l.junction);
            // Two plain junctions therefore need centres at least 19 apart.
            if (ArmLength(static_cast<int>(j), static_cast<int>(a)) < 10)
                return at + ": too close to junction " + std::to_string(l.junction);
        }
        if (out == 0) return at + ": no lane leaves it";
    }
    return {};
}
