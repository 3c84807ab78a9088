#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game/road/Direction.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePoint.h"

class CarSlot;

/// Authoring: builds a slot's roads from its authoring fields, so that tools can
/// generate road networks. A road runs from the slot's node (leaving along its
/// forward) to the next slot's node (arriving along that node's forward):
/// - UseBezierCurve[d]: a Bezier curve through customMidPoints[d], with handles of
///   handleLengths[d] (0: a third of the distance to the neighbouring point);
/// - both ends facing the same way and in line: a straight road;
/// - ends turned against each other: straight stretches joined by a round turn of
///   radius GeneralCurveRadius × CurveRadiusMultiplier, made smaller when the
///   stretches are too short for it;
/// - anything else (a lane change, ends that do not meet ahead): one Bezier segment.
class RoadBuilder {
public:
    /// What a road is made of, in world space.
    struct Shape {
        platform::SplineType type = platform::SplineType::Linear;
        std::vector<platform::SplinePoint> points;
    };

    /// Builds (or rebuilds in place) Roads[direction] towards NextSlots[direction], or
    /// towards the neighbour of that direction when NextSlots has none, and records
    /// the next slot. The road node hangs under the slot's splineParent, which is made
    /// as a child of the slot's node when missing. Null, and nothing changed, when
    /// there is no slot that way.
    static platform::SplinePath* BuildRoad(CarSlot& slot, Direction direction);
    /// BuildRoad for each of the three directions.
    static void BuildRoads(CarSlot& slot);

    /// The shape of a road from `start` (leaving along `startForward`) to `end`
    /// (arriving along `endForward`); forwards are flattened to the ground.
    static Shape Plan(const glm::vec3& start, const glm::vec3& startForward, const glm::vec3& end,
                      const glm::vec3& endForward, float turnRadius);
    /// A Bezier road through `midPoints`; `handleLength` 0 picks a third of the
    /// distance to each neighbouring point.
    static Shape PlanBezier(const glm::vec3& start, const glm::vec3& startForward, const glm::vec3& end,
                            const glm::vec3& endForward, const std::vector<glm::vec3>& midPoints, float handleLength);
};
