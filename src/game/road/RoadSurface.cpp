/*
 * Builds one mesh for a level's road surface out of its slots and crossings: asphalt, painted
 * lines, junction areas and stripes. Roads are sampled into points with a right-hand side at each,
 * shifted sideways in world space, then moved into the node's local space and added to a mesh
 * builder. Plain roads become ribbons, while the roads of a junction only supply edge points for
 * one convex area. The finished mesh is kept in `built`, which Start and Prepare fill only when
 * empty and copies take over, so a prepared template spares its copies the work. Show then hands
 * it to the renderer.
 */
#include "game/road/RoadSurface.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "game/road/CarSlot.h"
#include "game/road/Croswalk.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplinePath.h"

namespace {

// Heights above the ground: asphalt over the ground, paint over the asphalt.
constexpr float kAsphaltLift = 0.03f;
// Slightly above the asphalt, so that where a junction overlaps a road the two surfaces do not lie
// in one plane and flicker.
constexpr float kJunctionLift = 0.035f;
constexpr float kPaintLift = 0.07f;
// How far ahead of a waiting car's centre its stop line is painted.
constexpr float kStopLineAhead = 2.4f;
constexpr float kStopLineDepth = 0.5f;
constexpr float kSampleSpacing = 1.5f;
constexpr float kStripeWidth = 0.55f;

// Shared by the surfaces that have no material of their own; made on first need and released by
// the static reset, after which Show makes it anew.
std::shared_ptr<platform::Material> plainMaterial;
platform::StaticReset reset([] { plainMaterial.reset(); });

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0, v.z}; }

// Facing +z gives +x, and facing +x gives -z. A forward that is vertical or zero has no side on
// the ground, so +x is returned instead of dividing by almost nothing.
glm::vec3 RightOf(const glm::vec3& forward) {
    const glm::vec3 f = Flat(forward);
    const float len = glm::length(f);
    if (len < 1e-6f) return {1, 0, 0};
    return glm::vec3(f.z, 0, -f.x) / len;
}

/// Points and right-hand sides along a road, every kSampleSpacing or so; a straight
/// road needs only its ends.
struct Strip {
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> rights;
    // Length of the whole road, even when only a part of it was sampled.
    float length = 0;
};

bool IsStraight(const platform::SplinePath& road) {
    return road.type == platform::SplineType::Linear && road.pointCount() == 2;
}

// `from` and `to` are fractions of the road. A curve 10 units long takes ceil(10 / 1.5) = 7 steps
// and so 8 points; both ends are always included.
Strip Sample(const platform::SplinePath& road, double from = 0, double to = 1) {
    Strip s;
    s.length = static_cast<float>(road.length());
    const float span = s.length * static_cast<float>(to - from);
    const int steps = IsStraight(road) ? 1 : std::max(1, static_cast<int>(std::ceil(span / kSampleSpacing)));
    s.points.reserve(static_cast<std::size_t>(steps) + 1);
    s.rights.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const platform::SplineSample at = road.Evaluate(from + (to - from) * i / steps);
        s.points.push_back(at.position);
        s.rights.push_back(RightOf(at.forward));
    }
    return s;
}

// Shifts each point along its own right-hand side, so the line follows the bends; a negative `by`
// goes to the left.
std::vector<glm::vec3> Offset(const Strip& s, float by) {
    std::vector<glm::vec3> out;
    out.reserve(s.points.size());
    for (std::size_t i = 0; i < s.points.size(); ++i) out.push_back(s.points[i] + s.rights[i] * by);
    return out;
}

/// Convex hull of points on the ground, clockwise seen from above (faces up).
std::vector<glm::vec3> Hull(std::vector<glm::vec3> pts) {
    // The chains below need the points ordered by x, and by z where x is equal.
    std::sort(pts.begin(), pts.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    if (pts.size() < 3) return {};
    // Positive when the path o, a, b turns anticlockwise in (x, z): (0,0), (1,0), (1,1) gives 1.
    // Zero means in line, and those middle points are dropped along with repeated ones.
    auto cross = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // Both chains together hold at most 2n - 1 points, the repeated first one included, so this
    // never overflows.
    std::vector<glm::vec3> h(2 * pts.size());
    std::size_t k = 0;
    // First chain, from the smallest x to the largest; a point that would make the outline bend
    // inwards is taken off again.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // Second chain, back to the start. The bound t keeps it from removing points of the first
    // chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    // The last point repeats the first. Points all in one line leave just two here, from which no
    // triangle is made.
    h.resize(k - 1);
    // The chain runs anticlockwise in (x, z); the mesh wants clockwise from above.
    std::reverse(h.begin(), h.end());
    return h;
}

}  // namespace

void RoadSurface::Start() {
    if (!built) built = MakeMesh();
    Show();
}

// Unlike Start and Prepare, this makes the mesh again even if there is one, so changes to the
// roads show up.
void RoadSurface::Build() {
    built = MakeMesh();
    Show();
}

// Makes the mesh without touching the renderer, so it can run on a template before any copy
// exists.
void RoadSurface::Prepare() {
    if (!built) built = MakeMesh();
}

// The mesh is shared, not duplicated. If the original had none yet, `built` stays empty and Start
// makes one for this copy.
void RoadSurface::CopiedFrom(const platform::Component& original) {
    if (const auto* from = dynamic_cast<const RoadSurface*>(&original)) built = from->built;
}

std::shared_ptr<platform::Mesh> RoadSurface::MakeMesh() const {
    platform::MeshBuilder mb;
    const float hw = laneWidth * 0.5f;
    // The roads are given in world space, but the renderer draws in the node's space; without this
    // the node's own transform would apply twice.
    const glm::mat4 toLocal = node().worldToLocalMatrix();
    auto local = [&](std::vector<glm::vec3> pts) {
        for (auto& p : pts) p = glm::vec3(toLocal * glm::vec4(p, 1));
        return pts;
    };
    auto quad = [&](const glm::vec3& centre, const glm::vec3& forward, float halfLength, float halfWidth) {
        // The tiny z keeps normalize from dividing by zero when the forward has no ground part;
        // the result is then +z, which agrees with the +x that RightOf falls back to.
        const glm::vec3 f = Flat(glm::normalize(Flat(forward) + glm::vec3(0, 0, 1e-9f))) * halfLength;
        const glm::vec3 r = RightOf(forward) * halfWidth;
        const glm::vec3 up(0, kPaintLift, 0);
        // Back left, front left, front right, back right: clockwise from above, the same winding
        // as the junction areas.
        const auto c = local({centre - r - f + up, centre - r + f + up, centre + r + f + up, centre + r - f + up});
        mb.Quad(c[0], c[1], c[2], c[3]);
    };

    std::vector<CarSlot*> slots;
    if (slotParent) slots = slotParent->GetComponentsInChildren<CarSlot>(true);
    // Edge points gathered per junction number, because several slots approach the same junction
    // and its area can be formed only once all of them are in.
    std::map<int, std::vector<glm::vec3>> junctions;

    for (CarSlot* slot : slots) {
        for (const auto& ref : slot->Roads) {
            const platform::SplinePath* road = ref.get();
            // Roads of hardly any length are skipped; the dash fractions below divide by the
            // length.
            if (!road || road->pointCount() < 2 || road->length() <= 1e-3) continue;
            if (slot->IsIntersection()) {
                const Strip s = Sample(*road);
                auto& hull = junctions[slot->IntersectionNo];
                for (const auto& p : Offset(s, -hw)) hull.push_back(p);
                for (const auto& p : Offset(s, hw)) hull.push_back(p);
                continue;
            }
            const Strip s = Sample(*road);
            mb.color = asphaltColor;
            mb.Ribbon(local(s.points), hw, hw, kAsphaltLift);
            mb.color = markColor;
            // Edge line along the kerb side.
            mb.Ribbon(local(Offset(s, hw - markWidth)), markWidth * 0.5f, markWidth * 0.5f, kPaintLift);
            // Half of the dashed centre line: the oncoming lane paints the other half.
            // A whole number of symmetric periods, so both halves meet dash for dash.
            const float period = dashLength + dashGap;
            // On an 18 unit road with dashes of 2 and gaps of 3, 18 / 5 = 3.6 rounds to 4 periods
            // of 4.5, each with a dash of 1.8. A road shorter than half a period still gets one
            // dash.
            const int count = std::max(1, static_cast<int>(std::lround(s.length / period)));
            const float p = s.length / static_cast<float>(count);
            const float dash = p * dashLength / period;
            for (int i = 0; i < count; ++i) {
                // Centres the dash in its period, so the pattern reads the same from both ends: in
                // that example the first dash starts at 1.35 and the last ends 1.35 before the
                // road does.
                const float start = i * p + (p - dash) * 0.5f;
                const Strip d = Sample(*road, start / s.length, (start + dash) / s.length);
                // A quarter width to either side of this line covers the lane's outermost half of
                // the marking, from -hw to -hw + markWidth / 2.
                mb.Ribbon(local(Offset(d, -hw + markWidth * 0.25f)), markWidth * 0.25f, markWidth * 0.25f, kPaintLift);
            }
        }
        if (slot->IsIntersection()) {
            mb.color = markColor;
            const platform::Node& n = slot->node();
            // Painted once per approach slot, not once per road, and ending 0.2 short of the
            // lane's edge on both sides.
            quad(n.position() + Flat(n.forward()) * kStopLineAhead, n.forward(), kStopLineDepth * 0.5f, hw - 0.2f);
        }
    }

    mb.color = junctionColor;
    for (auto& [number, pts] : junctions) {
        (void)number;
        std::vector<glm::vec3> hull = Hull(pts);
        // Sets the world height outright instead of adding to it, so the area is flat whatever the
        // heights of its roads; it has to happen before the change to local space.
        for (auto& p : hull) p.y = kJunctionLift;
        hull = local(hull);
        // A fan from the first corner fills the area, which works because the hull is convex. An
        // empty or two-point hull adds nothing.
        for (std::size_t i = 1; i + 1 < hull.size(); ++i) mb.Triangle(hull[0], hull[i], hull[i + 1]);
    }

    if (croswalkParent) {
        mb.color = markColor;
        for (const Croswalk* crossing : croswalkParent->GetComponentsInChildren<Croswalk>()) {
            const platform::Node& n = crossing->node();
            const glm::vec3 right = RightOf(n.forward());
            // As many stripes with equal gaps as fit across two lanes: a lane width of 4 gives
            // floor(8 / 1.1) = 7, and a very narrow lane still gets one.
            const int stripes = std::max(1, static_cast<int>(std::floor(laneWidth * 2 / (2 * kStripeWidth))));
            const float across = static_cast<float>(stripes) * 2 * kStripeWidth - kStripeWidth;
            for (int i = 0; i < stripes; ++i) {
                // Centres the row on the crossing's node. Seven stripes span 7.15, so their
                // middles run from -3.3 to 3.3 in steps of 1.1.
                const float at = -across * 0.5f + kStripeWidth * 0.5f + static_cast<float>(i) * 2 * kStripeWidth;
                quad(n.position() + right * at, n.forward(), croswalkLength * 0.5f, kStripeWidth * 0.5f);
            }
        }
    }

    std::shared_ptr<platform::Mesh> made = mb.Build("RoadSurface");
    made->remadeOnLoad = true;
    return made;
}

void RoadSurface::Show() {
    auto* renderer = node().GetComponent<platform::MeshRenderer>();
    if (!renderer) {
        renderer = &node().AddComponent<platform::MeshRenderer>();
        renderer->madeAtRunTime = true;
    }
    // The renderer is given a plain pointer, while this component's hold on the mesh stays in
    // `built`.
    renderer->mesh = built.get();
    renderer->castShadows = false;
    // A material already set on the renderer is kept; the plain one only fills the gap.
    if (!renderer->sharedMaterial()) {
        if (!plainMaterial) {
            plainMaterial = std::make_shared<platform::Material>("CustomMobile/Universal");
            plainMaterial->remadeOnLoad = true;
        }
        renderer->setSharedMaterial(plainMaterial.get());
    }
}
