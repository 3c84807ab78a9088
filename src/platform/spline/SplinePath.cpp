/*
 * Turns control points into cubic Bezier segments and answers queries by share of arc length, so
 * that equal steps in percent cover equal world distances. Build makes the segments and a table
 * pairing distance with a curve parameter u, whose whole part is the segment and whose fraction is
 * the place in it. A query scales its percent by the total length, looks up u in ParameterAt,
 * evaluates the segment in the path's own space and transforms the result to world space. Edits
 * only mark the path unbuilt; queries call BuildIfNeeded before reading the tables, so even const
 * calls can rewrite them.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Node.h"
#include "platform/math/VectorMath.h"

namespace platform {

namespace {

// The arc-length table has one entry per this much curve (world units), within the
// per-segment bounds below; straight segments need none in between.
constexpr double tableSpacing = 0.5;
// These apply to each curved segment: a control polygon of 3 units asks for 6 pieces and gets 16,
// one of 20 units gets 40, and one of 200 asks for 400 and gets 256.
constexpr int minimumSubdivisions = 16;
constexpr int maximumSubdivisions = 256;

glm::vec3 BezierPoint(const glm::vec3& p0, const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& p1, float t) {
    const float s = 1 - t;
    return s * s * s * p0 + 3 * s * s * t * c0 + 3 * s * t * t * c1 + t * t * t * p1;
}

// The change of position per unit of t, not a unit vector. Its length is the speed that Build
// integrates and its direction is the tangent; it is zero at t = 0 when c0 lies on p0.
glm::vec3 BezierDerivative(const glm::vec3& p0, const glm::vec3& c0, const glm::vec3& c1, const glm::vec3& p1,
                           float t) {
    const float s = 1 - t;
    return 3 * s * s * (c0 - p0) + 6 * s * t * (c1 - c0) + 3 * t * t * (p1 - c1);
}

// Five-point Gauss-Legendre: exact for the speed of a straight piece and within
// rounding for the short pieces of a curve between two table entries.
constexpr double gaussNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                  0.9061798459386640};
// The weights add up to 2, the width of the interval -1 to 1, which is why Build multiplies each
// sum by half the width of its piece.
constexpr double gaussWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                    0.2369268850561891, 0.2369268850561891};

// Tangent scale of centripetal Catmull-Rom: the square root of the chord length.
double Knot(const glm::vec3& a, const glm::vec3& b) { return std::sqrt(static_cast<double>(glm::length(b - a))); }

}  // namespace

void SplinePath::SetPoints(std::vector<SplinePoint> newPoints) {
    points = std::move(newPoints);
    built = false;
}

void SplinePath::SetPoints(const std::vector<glm::vec3>& positions) {
    points.clear();
    points.reserve(positions.size());
    for (const glm::vec3& p : positions) points.emplace_back(p);
    built = false;
}

void SplinePath::AddPoint(const SplinePoint& point) {
    points.push_back(point);
    built = false;
}

void SplinePath::SetPoint(std::size_t index, const SplinePoint& point) {
    // An index past the end fills the gap with copies of the point: index 4 on a path of two
    // points makes five, the last three alike.
    if (index >= points.size()) points.resize(index + 1, point);
    points[index] = point;
    built = false;
}

// Builds even when the tables count as current, and raises the version, so a follower samples
// again.
void SplinePath::Rebuild() { Build(); }

// Takes over the tables of a built original to spare the copy a build. The stamp is not taken, as
// it belongs to the other node; when the stamps differ, the next query compares the matrices and
// rebuilds if the copy is turned or scaled differently.
void SplinePath::CopiedFrom(const Component& original) {
    const auto* from = dynamic_cast<const SplinePath*>(&original);
    if (!from || !from->built) return;
    segments = from->segments;
    table = from->table;
    tablePosition = from->tablePosition;
    tableBucket = from->tableBucket;
    bucketScale = from->bucketScale;
    totalLength = from->totalLength;
    builtLinear = from->builtLinear;
    built = true;
    ++buildVersion;
}

void SplinePath::BuildIfNeeded() const {
    // Translation moves the path but keeps its lengths; rotation and scale may not.
    if (built) {
        // The node's world stamp unchanged: so is its transform, and the tables hold.
        const std::uint64_t stamp = node().worldStamp();
        if (stamp == builtStamp) return;
        // Stored before the matrices are compared, so a path that was merely translated pays for
        // the comparison once per move, not once per query.
        builtStamp = stamp;
        if (glm::mat3(node().localToWorldMatrix()) == builtLinear) return;
    }
    Build();
}

void SplinePath::Build() const {
    // Set even when there are too few points for a segment, so that an empty path is not built
    // again by every query.
    built = true;
    ++buildVersion;
    builtLinear = glm::mat3(node().localToWorldMatrix());
    segments.clear();
    table.clear();
    tablePosition.clear();
    tableBucket.clear();
    bucketScale = 0;
    totalLength = 0;

    const std::size_t n = points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const SplinePoint& a = points[i];
        const SplinePoint& b = points[i + 1];
        // The controls start out on the end points, which is how a segment between coincident
        // points keeps them.
        Segment s{a.position, a.position, b.position, b.position, a.normal, b.normal, false};
        if (type == SplineType::Linear) {
            // Controls at the thirds make the position linear in t, so the speed is constant and a
            // single table piece describes the segment exactly.
            s.c0 = glm::mix(a.position, b.position, 1.0f / 3.0f);
            s.c1 = glm::mix(a.position, b.position, 2.0f / 3.0f);
            s.straight = true;
        } else if (type == SplineType::Bezier) {
            // Handles are used as positions in the path's space, not as offsets from their points.
            s.c0 = a.handleOut;
            s.c1 = b.handleIn;
        } else {
            // Centripetal Catmull-Rom as a Bezier segment; the ends mirror their
            // neighbour, which leaves the first and last segments straight-ended.
            const glm::vec3& p1 = a.position;
            const glm::vec3& p2 = b.position;
            const glm::vec3 p0 = i > 0 ? points[i - 1].position : 2.0f * p1 - p2;
            const glm::vec3 p3 = i + 2 < n ? points[i + 2].position : 2.0f * p2 - p1;
            const double d1 = Knot(p1, p2);
            // Knot is a square root, so this limit means a chord of about 1e-12. Below it d1 could
            // not stand in for d0 or d2, which are divisors.
            if (d1 < 1e-6) {
                s.straight = true;  // coincident points: a segment of no length
            } else {
                double d0 = Knot(p0, p1);
                double d2 = Knot(p2, p3);
                glm::dvec3 q0(p0), q1(p1), q2(p2), q3(p3);
                // A neighbour on the same spot would divide by zero, so it is replaced by the
                // mirrored point, as at the ends of the path.
                if (d0 < 1e-6) { q0 = 2.0 * q1 - q2; d0 = d1; }
                if (d2 < 1e-6) { q3 = 2.0 * q2 - q1; d2 = d1; }
                // The tangents are scaled to a parameter running from 0 to 1 over this segment, so
                // a third of each gives the Bezier control. For points at x = 0, 1, 2 and 3, both
                // tangents are 1 and the controls lie at 1.333 and 1.667.
                const glm::dvec3 m1 = d1 * ((q1 - q0) / d0 - (q2 - q0) / (d0 + d1)) + (q2 - q1);
                const glm::dvec3 m2 = (q2 - q1) + d1 * ((q3 - q2) / d2 - (q3 - q1) / (d1 + d2));
                s.c0 = glm::vec3(q1 + m1 / 3.0);
                s.c1 = glm::vec3(q2 - m2 / 3.0);
            }
        }
        segments.push_back(s);
    }
    // Without segments the table stays empty and the length 0. Queries must test for this before
    // evaluating, since segments.size() - 1 would wrap around.
    if (segments.empty()) return;

    const glm::mat3& linear = builtLinear;
    // The entry for the start makes piece i run from entry i to entry i + 1. tablePosition runs
    // parallel to the table, in the path's own space.
    table.push_back({0, 0});
    tablePosition.push_back(segments[0].p0);
    double distance = 0;
    for (std::size_t si = 0; si < segments.size(); ++si) {
        const Segment& s = segments[si];
        int steps = 1;
        if (!s.straight) {
            // The control polygon is never shorter than the curve, so it serves as a cheap upper
            // estimate. Passing it through the node's matrix makes the spacing hold in world
            // units.
            const double polygon = glm::length(linear * (s.c0 - s.p0)) + glm::length(linear * (s.c1 - s.c0)) +
                                   glm::length(linear * (s.p1 - s.c1));
            steps = std::clamp(static_cast<int>(std::ceil(polygon / tableSpacing)), minimumSubdivisions,
                               maximumSubdivisions);
        }
        for (int k = 0; k < steps; ++k) {
            const double t0 = static_cast<double>(k) / steps;
            const double t1 = static_cast<double>(k + 1) / steps;
            const double half = (t1 - t0) * 0.5;
            const double mid = (t0 + t1) * 0.5;
            if (s.straight) {
                distance += glm::length(glm::dmat3(linear) * glm::dvec3(s.p1 - s.p0));
            } else {
                double piece = 0;
                for (int g = 0; g < 5; ++g) {
                    const float t = static_cast<float>(mid + half * gaussNodes[g]);
                    piece += gaussWeights[g] * glm::length(linear * BezierDerivative(s.p0, s.c0, s.c1, s.p1, t));
                }
                distance += piece * half;
            }
            // With 16 steps, the piece k = 7 of segment 2 ends at t = 0.5 and is stored as u =
            // 2.5.
            table.push_back({distance, static_cast<double>(si) + t1});
            tablePosition.push_back(k + 1 == steps ? s.p1
                                                   : BezierPoint(s.p0, s.c0, s.c1, s.p1, static_cast<float>(t1)));
        }
    }
    totalLength = distance;

    // Four buckets per piece on average, so that the pieces of a bend (shorter than a
    // straight's) are still found in a step or two.
    if (totalLength <= 0) return;
    // Ten pieces over 20 units give 40 buckets of half a unit and a scale of 2, so distance 7.3
    // falls in bucket 14, which starts at 7.0.
    const std::size_t buckets = 4 * (table.size() - 1);
    bucketScale = static_cast<double>(buckets) / totalLength;
    tableBucket.resize(buckets);
    std::size_t entry = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        const double start = static_cast<double>(b) / bucketScale;
        while (entry + 1 < table.size() && table[entry + 1].distance <= start) ++entry;
        // Each bucket holds the last entry at or before its start. Both run upwards, so one pass
        // over the table fills them all.
        tableBucket[b] = static_cast<std::uint32_t>(entry);
    }
}

double SplinePath::ParameterAt(double distance, SplineCursor* cursor) const {
    const std::size_t n = table.size();
    if (n < 2) return 0;
    // The last entry at or before the distance (the first when it lies before them all),
    // no further than the last piece. Inside the cursor's piece (or past the end with the
    // cursor on the last piece) that is the cursor's entry, since distances never fall
    // along the table; a follower moving on has most often reached the next piece.
    auto holds = [&](std::size_t e) {
        return e + 1 < n && table[e].distance <= distance && (e + 2 == n || distance < table[e + 1].distance);
    };
    // The cursor is only a hint: holds() checks its range and distances, so one left from a longer
    // table or another place falls through to the buckets.
    std::size_t i = cursor ? cursor->entry : 0;
    if (!cursor || !(holds(i) || holds(++i))) {
        i = 0;
        if (bucketScale > 0) {
            const double b = distance * bucketScale;
            const std::size_t last = tableBucket.size() - 1;
            // The negated test also sends NaN to bucket 0, since converting NaN or a negative
            // number to an index is undefined.
            i = tableBucket[!(b > 0) ? 0 : b >= static_cast<double>(last) ? last : static_cast<std::size_t>(b)];
        }
        while (i > 0 && table[i].distance > distance) --i;
        while (i + 1 < n && table[i + 1].distance <= distance) ++i;
        // At the full length the walk reaches the last entry, which begins no piece; stepping back
        // keeps entry i + 1 valid.
        i = std::min(i, n - 2);
    }
    if (cursor) cursor->entry = i;
    const double span = table[i + 1].distance - table[i].distance;
    // Distance is taken as even in u within a piece: between distance 4 at u = 1.25 and distance 5
    // at u = 1.5, distance 4.4 gives 1.35. A piece of no length yields its start instead of
    // dividing by zero.
    const double f = span > 0 ? std::clamp((distance - table[i].distance) / span, 0.0, 1.0) : 0.0;
    return table[i].u + f * (table[i + 1].u - table[i].u);
}

glm::vec3 SplinePath::LocalPosition(double u) const {
    // For u = 2.35 this is segment 2 at t = 0.35. The end of a path of three segments, u = 3,
    // stays in segment 2 with t = 1. At least one segment must exist.
    const std::size_t si = std::min(static_cast<std::size_t>(std::max(u, 0.0)), segments.size() - 1);
    const Segment& s = segments[si];
    return BezierPoint(s.p0, s.c0, s.c1, s.p1, static_cast<float>(std::clamp(u - static_cast<double>(si), 0.0, 1.0)));
}

glm::vec3 SplinePath::ForwardAt(double u, const glm::mat4& world, const glm::quat& nodeRotation) const {
    const std::size_t si = std::min(static_cast<std::size_t>(std::max(u, 0.0)), segments.size() - 1);
    const Segment& s = segments[si];
    const float t = static_cast<float>(std::clamp(u - static_cast<double>(si), 0.0, 1.0));
    const glm::mat3 linear(world);
    glm::vec3 tangent = linear * BezierDerivative(s.p0, s.c0, s.c1, s.p1, t);
    // The squared length is tested, so the limit is a speed of 1e-6 world units per unit of t;
    // normalizing anything near zero would give a meaningless direction.
    if (glm::dot(tangent, tangent) < 1e-12f) {
        // A handle on its own point stops the curve for an instant: look a little ahead.
        const float a = std::max(0.0f, t - 1e-3f), b = std::min(1.0f, t + 1e-3f);
        // The two samples stay inside the segment, so at t = 0 they lie at 0 and 0.001. If they
        // coincide too, the segment's chord is tried, and after it the node's own forward.
        tangent = linear * (BezierPoint(s.p0, s.c0, s.c1, s.p1, b) - BezierPoint(s.p0, s.c0, s.c1, s.p1, a));
        if (glm::dot(tangent, tangent) < 1e-12f) tangent = linear * (s.p1 - s.p0);
    }
    return glm::dot(tangent, tangent) < 1e-12f ? nodeRotation * glm::vec3(0, 0, 1) : glm::normalize(tangent);
}

void SplinePath::EvaluateParameter(double u, double percent, SplineSample& result) const {
    const glm::mat4& world = node().localToWorldMatrix();
    const glm::quat nodeRotation = node().rotation();
    const std::size_t si = std::min(static_cast<std::size_t>(std::max(u, 0.0)), segments.size() - 1);
    const Segment& s = segments[si];
    const float t = static_cast<float>(std::clamp(u - static_cast<double>(si), 0.0, 1.0));

    result.percent = percent;
    result.position = glm::vec3(world * glm::vec4(BezierPoint(s.p0, s.c0, s.c1, s.p1, t), 1));
    // Must come before the up vector, which is made perpendicular to it.
    result.forward = ForwardAt(u, world, nodeRotation);

    // Normals are blended along the segment and turned by the node's rotation, without its scale.
    // A normal parallel to the tangent projects to nothing, as on a vertical climb with normals
    // pointing up; the node's up and then its back are tried. Those two are perpendicular, so the
    // tangent cannot be parallel to both.
    glm::vec3 up = ProjectOnPlane(nodeRotation * glm::mix(s.n0, s.n1, t), result.forward);
    if (glm::dot(up, up) < 1e-10f) up = ProjectOnPlane(nodeRotation * glm::vec3(0, 1, 0), result.forward);
    if (glm::dot(up, up) < 1e-10f) up = ProjectOnPlane(nodeRotation * glm::vec3(0, 0, -1), result.forward);
    result.up = glm::normalize(up);
}

double SplinePath::CalculateLength(double fromPercent, double toPercent) const {
    BuildIfNeeded();
    // The order of the ends does not matter: on a path of 40 units, 0.75 to 0.25 is 20.
    return std::abs(std::clamp(toPercent, 0.0, 1.0) - std::clamp(fromPercent, 0.0, 1.0)) * totalLength;
}

void SplinePath::Evaluate(double percent, SplineSample& result) const {
    SplineCursor none;
    Evaluate(percent, result, none);
}

void SplinePath::Evaluate(double percent, SplineSample& result, SplineCursor& cursor) const {
    BuildIfNeeded();
    percent = std::clamp(percent, 0.0, 1.0);
    if (segments.empty()) {
        // No curve: a single point, or the node itself.
        result.percent = percent;
        result.position = points.empty() ? node().position() : node().TransformPoint(points[0].position);
        result.forward = node().forward();
        result.up = node().up();
        return;
    }
    // Percent is a share of length, not of points: with straight segments of 10 and 30 units, 0.5
    // means distance 20, a third of the way into the second segment.
    EvaluateParameter(ParameterAt(percent * totalLength, &cursor), percent, result);
}

SplineSample SplinePath::Evaluate(double percent) const {
    SplineSample result;
    Evaluate(percent, result);
    return result;
}

glm::vec3 SplinePath::EvaluateForward(double percent) const {
    SplineCursor none;
    return EvaluateForward(percent, none);
}

// Gives the same forward as Evaluate without working out position and up.
glm::vec3 SplinePath::EvaluateForward(double percent, SplineCursor& cursor) const {
    BuildIfNeeded();
    percent = std::clamp(percent, 0.0, 1.0);
    if (segments.empty()) return node().forward();
    return ForwardAt(ParameterAt(percent * totalLength, &cursor), node().localToWorldMatrix(), node().rotation());
}

glm::vec3 SplinePath::EvaluatePosition(double percent) const {
    BuildIfNeeded();
    percent = std::clamp(percent, 0.0, 1.0);
    if (segments.empty()) return points.empty() ? node().position() : node().TransformPoint(points[0].position);
    return node().TransformPoint(LocalPosition(ParameterAt(percent * totalLength)));
}

// Finds the path's closest point to a world position between two percents, in either order. A pass
// over the table's chords picks a piece, a search on the curve refines it unless the segment is
// straight, and Evaluate builds the sample.
SplineSample SplinePath::Project(const glm::vec3& point, double fromPercent, double toPercent) const {
    BuildIfNeeded();
    fromPercent = std::clamp(fromPercent, 0.0, 1.0);
    toPercent = std::clamp(toPercent, 0.0, 1.0);
    if (fromPercent > toPercent) std::swap(fromPercent, toPercent);
    if (segments.empty() || totalLength <= 0 || fromPercent == toPercent) return Evaluate(fromPercent);

    const glm::mat4& world = node().localToWorldMatrix();
    const double from = fromPercent * totalLength;
    const double to = toPercent * totalLength;
    auto positionAt = [&](double distance) {
        return glm::vec3(world * glm::vec4(LocalPosition(ParameterAt(distance)), 1));
    };

    // Nearest point on the chords of the table's pieces: exact on straight segments,
    // within the sagitta of a short piece on curves.
    double best = from;
    float bestSquared = std::numeric_limits<float>::max();
    std::size_t bestPiece = 0;
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        // Pieces that overlap the range in part are kept and clipped below: for a range of 3 to 8,
        // the piece from 2 to 4 is searched from 3 to 4.
        if (table[i + 1].distance < from || table[i].distance > to) continue;
        const double s0 = std::max(table[i].distance, from);
        const double s1 = std::min(table[i + 1].distance, to);
        // An unclipped end is exactly the table's distance, so its stored position can be used
        // without a lookup.
        const glm::vec3 a = s0 == table[i].distance ? glm::vec3(world * glm::vec4(tablePosition[i], 1)) : positionAt(s0);
        const glm::vec3 b =
            s1 == table[i + 1].distance ? glm::vec3(world * glm::vec4(tablePosition[i + 1], 1)) : positionAt(s1);
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float f = len2 > 0 ? Clamp01(glm::dot(point - a, ab) / len2) : 0.0f;
        const glm::vec3 d = a + ab * f - point;
        const float d2 = glm::dot(d, d);
        // The strict test lets the earliest piece win a tie, as where the path crosses itself.
        if (d2 < bestSquared) {
            bestSquared = d2;
            best = s0 + (s1 - s0) * f;
            bestPiece = i;
        }
    }

    // The whole part of u at the piece's start names its segment; a piece starting at u = 1
    // belongs to segment 1.
    const bool straight = segments[std::min(static_cast<std::size_t>(table[bestPiece].u), segments.size() - 1)].straight;
    if (!straight) {
        // Golden-section search for the true curve point around the chord's answer.
        const double span = table[bestPiece + 1].distance - table[bestPiece].distance;
        // One piece length to either side lets the search cross into a neighbouring piece, while
        // the limits keep it inside the requested range.
        double lo = std::max(from, best - span), hi = std::min(to, best + span);
        auto distanceTo = [&](double s) {
            const glm::vec3 d = positionAt(s) - point;
            return glm::dot(d, d);
        };
        // With this ratio one of the two inner probes serves again in the next round: from 0 to 1
        // they stand at 0.382 and 0.618, and cutting off the right part leaves 0.382 as the new
        // upper probe. Each round costs one evaluation, and 30 rounds shrink the bracket to about
        // 5e-7 of its width.
        constexpr double ratio = 0.6180339887498949;
        double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
        float f1 = distanceTo(x1), f2 = distanceTo(x2);
        for (int k = 0; k < 30 && hi - lo > 1e-7; ++k) {
            if (f1 < f2) {
                hi = x2; x2 = x1; f2 = f1;
                x1 = hi - ratio * (hi - lo);
                f1 = distanceTo(x1);
            } else {
                lo = x1; x1 = x2; f1 = f2;
                x2 = lo + ratio * (hi - lo);
                f2 = distanceTo(x2);
            }
        }
        // Judged on the curve: a chord inside a bend can be nearer than the curve itself.
        const double refined = (lo + hi) * 0.5;
        if (distanceTo(refined) <= distanceTo(best)) best = refined;
    }
    return Evaluate(best / totalLength);
}

double SplinePath::Travel(double fromPercent, double distance) const {
    BuildIfNeeded();
    fromPercent = std::clamp(fromPercent, 0.0, 1.0);
    if (totalLength <= 0) return fromPercent;
    return std::clamp(fromPercent + distance / totalLength, 0.0, 1.0);
}

double SplinePath::PercentToDistance(double percent) const {
    BuildIfNeeded();
    return std::clamp(percent, 0.0, 1.0) * totalLength;
}

// The inverse of PercentToDistance for distances on the path; those beyond either end give 0 or 1.
double SplinePath::DistanceToPercent(double distance) const {
    BuildIfNeeded();
    if (totalLength <= 0) return 0;
    return std::clamp(distance / totalLength, 0.0, 1.0);
}

float SplinePath::ArcHandleLength(float radius, float angleDegrees) {
    // The usual handle length for drawing a circular arc as one cubic Bezier: radius 10 and 90
    // degrees give about 5.52.
    return 4.0f / 3.0f * std::tan(glm::radians(angleDegrees) / 4.0f) * radius;
}

}  // namespace platform
