/*
 * Turns a slot's authoring fields into spline roads. BuildRoad finds the target slot, creates or
 * reuses the road node, gets a world-space shape from Plan or PlanBezier and stores it in the
 * node's local space. Plan tries a straight line first, then two straight stretches joined by an
 * arc, and falls back to a single curve where neither fits. A rebuild refills the existing
 * SplinePath, so references to that road stay valid.
 */
#include "game/road/RoadBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/road/CarSlot.h"
#include "platform/core/Node.h"
#include "platform/math/VectorMath.h"

namespace {

// Also guards the division in Plan: for nearly parallel directions `det` approaches zero and the
// meeting point runs off to infinity.
constexpr float kStraightDegrees = 1.0f;
constexpr float kInLine = 0.01f;
constexpr float kSamePoint = 1e-3f;

const char* DirectionName(Direction d) {
    switch (d) {
        case Direction::FORWARD: return "FORWARD";
        case Direction::RIGHT: return "RIGHT";
        case Direction::LEFT: return "LEFT";
    }
    return "?";
}

glm::vec3 FlatUnit(const glm::vec3& v) { return platform::Normalize(platform::Flat(v)); }

/// A point whose segment to the next point leaves along `out` and whose segment from
/// the previous one arrives along `in`, with handles of the given lengths.
platform::SplinePoint Point(const glm::vec3& at, const glm::vec3& tangent, float inLength, float outLength) {
    return platform::SplinePoint(at, at - tangent * inLength, at + tangent * outLength);
}

/// One cubic segment from start to end, handles a third of the way (or `handle`).
RoadBuilder::Shape SingleCurve(const glm::vec3& start, const glm::vec3& f0, const glm::vec3& end,
                               const glm::vec3& f1, float handle) {
    const float h = handle > 0 ? handle : platform::Distance(start, end) / 3.0f;
    RoadBuilder::Shape shape;
    shape.type = platform::SplineType::Bezier;
    shape.points = {Point(start, f0, 0, h), Point(end, f1, h, 0)};
    return shape;
}

}  // namespace

RoadBuilder::Shape RoadBuilder::Plan(const glm::vec3& start, const glm::vec3& startForward, const glm::vec3& end,
                                     const glm::vec3& endForward, float turnRadius) {
    const glm::vec3 f0 = FlatUnit(startForward);
    const glm::vec3 f1 = FlatUnit(endForward);
    const glm::vec3 offset = platform::Flat(end - start);
    const float turn = platform::SignedAngle(f0, f1, glm::vec3(0, 1, 0));

    if (std::fabs(turn) < kStraightDegrees) {
        // Removing the part of the offset that lies along f0 leaves the distance to the side. An
        // end 20 ahead and 3 aside gives 3, a lane change, which gets a curve; so does an end
        // behind the start, through the dot product test.
        const float sideways = glm::length(offset - f0 * glm::dot(offset, f0));
        if (sideways < kInLine && glm::dot(offset, f0) > 0) {
            Shape shape;
            shape.type = platform::SplineType::Linear;
            shape.points = {platform::SplinePoint(start), platform::SplinePoint(end)};
            return shape;
        }
        return SingleCurve(start, f0, end, f1, 0);
    }

    // Where the two straight stretches meet: start + s·f0 = end − t·f1, on the ground.
    const float det = f0.x * f1.z - f0.z * f1.x;
    // Solves the two ground equations by Cramer's rule. From (0, 0) facing +z to (10, 10) facing
    // +x, `det` is -1 and both s and t come out as 10, so the stretches meet at x 0, z 10.
    const float s = (offset.x * f1.z - offset.z * f1.x) / det;
    const float t = (f0.x * offset.z - f0.z * offset.x) / det;
    // The meeting point must lie ahead of the start and before the end. The negated comparisons
    // are also true for NaN, so that case takes the single curve as well.
    if (!(s > 0) || !(t > 0)) return SingleCurve(start, f0, end, f1, 0);

    const float half = glm::radians(std::fabs(turn)) * 0.5f;
    // An arc touches both stretches at radius × tan(half the turn) from their meeting point. For a
    // 90 degree turn the factor is 1: radius 18 needs 18 units on each side, and with only 10
    // available the arc shrinks to radius 10.
    float tangentLength = std::max(turnRadius, 0.0f) * std::tan(half);
    // A radius too large for the stretches shrinks to the largest that fits.
    tangentLength = std::min({tangentLength, s, t});
    // Recomputed from the possibly shortened length, because the handles must fit the arc that is
    // really built.
    const float radius = tangentLength / std::tan(half);
    const glm::vec3 arcStart = start + f0 * (s - tangentLength);
    const glm::vec3 arcEnd = end - f1 * (t - tangentLength);
    const float handle = platform::SplinePath::ArcHandleLength(radius, std::fabs(turn));

    Shape shape;
    shape.type = platform::SplineType::Bezier;
    // When the arc uses up the whole stretch, its start coincides with the road's start, and a
    // second point there would add a segment of no length. Handles of length 0 keep the stretch
    // before the arc straight.
    if (platform::Distance(start, arcStart) > kSamePoint) shape.points.push_back(Point(start, f0, 0, 0));
    shape.points.push_back(Point(arcStart, f0, 0, handle));
    shape.points.push_back(Point(arcEnd, f1, handle, 0));
    if (platform::Distance(arcEnd, end) > kSamePoint) shape.points.push_back(Point(end, f1, 0, 0));
    return shape;
}

RoadBuilder::Shape RoadBuilder::PlanBezier(const glm::vec3& start, const glm::vec3& startForward,
                                           const glm::vec3& end, const glm::vec3& endForward,
                                           const std::vector<glm::vec3>& midPoints, float handleLength) {
    std::vector<glm::vec3> at;
    at.push_back(start);
    at.insert(at.end(), midPoints.begin(), midPoints.end());
    at.push_back(end);

    Shape shape;
    shape.type = platform::SplineType::Bezier;
    for (std::size_t i = 0; i < at.size(); ++i) {
        glm::vec3 tangent;
        if (i == 0) {
            tangent = FlatUnit(startForward);
        } else if (i + 1 == at.size()) {
            tangent = FlatUnit(endForward);
        } else {
            // Parallel to the line between the two neighbours and shared by both handles, so the
            // road passes the point without a kink. It is not flattened, so height differences
            // between the neighbours tilt it.
            tangent = platform::Normalize(at[i + 1] - at[i - 1]);
        }
        // The first point has no incoming side and the last no outgoing one; testing that first
        // also keeps the neighbour index within the list.
        const float in = i == 0 ? 0 : (handleLength > 0 ? handleLength : platform::Distance(at[i - 1], at[i]) / 3);
        const float out =
            i + 1 == at.size() ? 0 : (handleLength > 0 ? handleLength : platform::Distance(at[i], at[i + 1]) / 3);
        shape.points.push_back(Point(at[i], tangent, in, out));
    }
    return shape;
}

platform::SplinePath* RoadBuilder::BuildRoad(CarSlot& slot, Direction direction) {
    const std::size_t d = DirectionIndex(direction);
    CarSlot* target = slot.NextSlots[d].get();
    if (!target) {
        // The order must match the values of Direction, since `d` indexes this array too.
        const platform::Ref<CarSlot>* neighbour[] = {&slot.Forward, &slot.Right, &slot.Left};
        target = neighbour[d]->get();
    }
    if (!target) return nullptr;

    if (!slot.splineParent) slot.splineParent.Reset(&slot.node().AddChild("Roads"));
    platform::SplinePath* road = slot.Roads[d].get();
    if (!road) {
        platform::Node& roadNode = slot.splineParent->AddChild(slot.node().name + " " + DirectionName(direction));
        road = &roadNode.AddComponent<platform::SplinePath>();
        slot.Roads[d].Reset(road);
    }
    // Recorded even when the target came from Forward, Right or Left. Later rebuilds read
    // NextSlots first, so changing only those neighbour fields no longer redirects this road.
    slot.NextSlots[d].Reset(target);

    const platform::Node& from = slot.node();
    const platform::Node& to = target->node();
    Shape shape;
    if (slot.UseBezierCurve[d]) {
        std::vector<glm::vec3> mids;
        for (const auto& mid : slot.customMidPoints[d].MidPoints)
            if (mid) mids.push_back(mid->position());
        shape = PlanBezier(from.position(), from.forward(), to.position(), to.forward(), mids, slot.handleLengths[d]);
    } else {
        shape = Plan(from.position(), from.forward(), to.position(), to.forward(),
                     slot.GeneralCurveRadius * slot.CurveRadiusMultiplier);
    }

    // The path holds its points in its node's local space.
    const platform::Node& roadNode = road->node();
    for (auto& p : shape.points) {
        p.position = roadNode.InverseTransformPoint(p.position);
        p.handleIn = roadNode.InverseTransformPoint(p.handleIn);
        p.handleOut = roadNode.InverseTransformPoint(p.handleOut);
        // World up expressed in the node's space, so a rotated road node still gets upright
        // normals.
        p.normal = platform::Normalize(roadNode.InverseTransformDirection(glm::vec3(0, 1, 0)));
    }
    road->type = shape.type;
    road->SetPoints(std::move(shape.points));
    return road;
}

void RoadBuilder::BuildRoads(CarSlot& slot) {
    for (Direction d : {Direction::FORWARD, Direction::RIGHT, Direction::LEFT}) BuildRoad(slot, d);
}
