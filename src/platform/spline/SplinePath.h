#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/spline/SplinePoint.h"
#include "platform/spline/SplineSample.h"

namespace platform {

/// How a spline path passes through its control points.
enum class SplineType {
    /// Straight lines from point to point.
    Linear,
    /// A smooth curve through every point (centripetal Catmull-Rom: no loops or cusps
    /// where points are unevenly spaced).
    CatmullRom,
    /// Cubic Bezier segments shaped by each point's handles.
    Bezier,
};

/// Where a lookup in a path's arc-length table last landed. A caller moving along a
/// path keeps one, so that its next lookup, most often in the same piece of the
/// table, starts there rather than searching. Only a hint: a cursor from another
/// path or an older table gives the same answers, found the usual way.
struct SplineCursor {
    std::size_t entry = 0;
};

/// A path (a road, a walk) through control points held in its node's local space.
/// Percents run from 0 (first point) to 1 (last point) by arc length, so percent ×
/// length() is the distance along the path in world units. Lengths, positions and
/// frames are in world space and follow the node's transform.
///
/// The curve and its arc-length table are built on first use and again after the
/// points change through the setters or a change of the node's rotation or scale;
/// after editing `points` or `type` directly, call Rebuild().
class SplinePath : public Component {
public:
    SplineType type = SplineType::CatmullRom;
    std::vector<SplinePoint> points;

    void SetPoints(std::vector<SplinePoint> newPoints);
    void SetPoints(const std::vector<glm::vec3>& positions);
    void AddPoint(const SplinePoint& point);
    void SetPoint(std::size_t index, const SplinePoint& point);
    std::size_t pointCount() const { return points.size(); }
    /// Rebuilds the curve and its arc-length table from `points` and `type`.
    void Rebuild();
    /// Grows with every rebuild, so users can tell that the curve changed.
    unsigned version() const { return buildVersion; }
    /// False while a change of the points waits for the next query to build the curve.
    bool isBuilt() const { return built; }

    /// Length in world units between two percents (the full length by default).
    double CalculateLength(double fromPercent = 0, double toPercent = 1) const;
    double length() const { return CalculateLength(); }
    /// The sample at `percent` (clamped to [0, 1]).
    SplineSample Evaluate(double percent) const;
    void Evaluate(double percent, SplineSample& result) const;
    void Evaluate(double percent, SplineSample& result, SplineCursor& cursor) const;
    glm::vec3 EvaluatePosition(double percent) const;
    /// Evaluate(percent).forward alone, for callers that only steer by it.
    glm::vec3 EvaluateForward(double percent) const;
    glm::vec3 EvaluateForward(double percent, SplineCursor& cursor) const;
    /// The sample nearest to `point` (world space) between the two percents.
    SplineSample Project(const glm::vec3& point, double fromPercent = 0, double toPercent = 1) const;
    /// The percent reached from `fromPercent` after `distance` world units along the
    /// path (backwards when negative), clamped to [0, 1].
    double Travel(double fromPercent, double distance) const;
    double PercentToDistance(double percent) const;
    double DistanceToPercent(double distance) const;

    /// The Bezier handle length that makes a segment follow a circular arc of
    /// `radius` through `angleDegrees` (about 0.5523 × radius for a quarter turn).
    static float ArcHandleLength(float radius, float angleDegrees);

    /// A copy of a path whose tables were built takes them over: the same points give
    /// the same tables (a copy placed with another rotation or scale builds its own on
    /// first use, as any moved path does).
    void CopiedFrom(const Component& original) override;

private:
    struct Segment {
        glm::vec3 p0, c0, c1, p1;  // cubic Bezier in local space
        glm::vec3 n0, n1;          // up at the ends
        bool straight;
    };

    void BuildIfNeeded() const;
    void Build() const;
    /// Curve parameter (segment index + local t) at a distance along the path.
    double ParameterAt(double distance, SplineCursor* cursor = nullptr) const;
    glm::vec3 LocalPosition(double u) const;
    void EvaluateParameter(double u, double percent, SplineSample& result) const;
    /// The world tangent at curve parameter `u`, given the node's world transform.
    glm::vec3 ForwardAt(double u, const glm::mat4& world, const glm::quat& nodeRotation) const;

    // Built lazily from const queries, hence mutable.
    mutable std::vector<Segment> segments;
    struct TableEntry {
        double distance;  // world distance from the start
        double u;         // curve parameter
    };
    // Distance and parameter side by side: a lookup reads one place, not two arrays.
    mutable std::vector<TableEntry> table;
    mutable std::vector<glm::vec3> tablePosition;  // local position
    // For each equal stretch of the length, the last table entry at or before its
    // start: a distance lookup starts there and steps a piece or two, not a search.
    mutable std::vector<std::uint32_t> tableBucket;
    mutable double bucketScale = 0;  // buckets per world unit
    mutable double totalLength = 0;
    mutable glm::mat3 builtLinear{1};
    mutable bool built = false;
    mutable std::uint64_t builtStamp = 0;  // the node's world stamp when last checked
    mutable unsigned buildVersion = 0;
};

}  // namespace platform
