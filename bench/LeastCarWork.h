#pragma once

// The least work a frame needs per untouched car, as a standalone model with nothing of
// the engine in it: a step along a polyline road, the car's matrix, a uniform grid of
// the cars' boxes rebuilt each frame, two exact rays from the car's nose against the
// boxes in the cells they cross (the look-ahead), and an overlap pass over the boxes
// that share a cell (the trigger pairs). The roads and cars are laid out as
// driving_bench lays them out (square loops of four sides with round turns, the same
// spacing, box and reaches), the car state in one contiguous array, so that the two
// benches' figures per car compare. What a real car does on top (routes, slots,
// animations, sound, the node tree) is what the ratio to this floor pays for.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace least_work {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

/// A closed polyline with its cumulative lengths and unit directions per segment.
struct Polyline {
    std::vector<Vec3> points;  // points[i] to points[i + 1]; the last segment closes the loop
    std::vector<float> start;  // distance along the loop where segment i starts
    std::vector<Vec3> direction;
    float length = 0;

    void Close() {
        const std::size_t n = points.size();
        start.assign(n, 0);
        direction.assign(n, {});
        length = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec3& a = points[i];
            const Vec3& b = points[(i + 1) % n];
            const float dx = b.x - a.x, dz = b.z - a.z;
            const float l = std::sqrt(dx * dx + dz * dz);
            start[i] = length;
            direction[i] = {dx / l, 0, dz / l};
            length += l;
        }
    }
};

/// One car: where it is on its road and what its matrix and box are this frame.
struct Car {
    std::uint32_t road;
    std::uint32_t segment;
    float distance;
    float speed;
    // Rotation columns (right, forward; up is y) and position: the car's matrix.
    float rightX, rightZ, forwardX, forwardZ;
    Vec3 position;
    float low[3], high[3];  // world bounds of the box
};

class World {
public:
    static constexpr float CellSize = 8;
    static constexpr float HalfWidth = 1, HalfHeight = 0.75f, HalfLength = 2;
    static constexpr float BoxCentreY = 0.75f;
    static constexpr float NoseY = 0.75f, NoseZ = 2.05f;
    static constexpr float StopDistance = 1, BreakDistance = 8;
    static constexpr float MaxSpeed = 25, Acceleration = 20, BreakingForce = 45;

    /// Loops of side `side` on a grid of pitch `pitch` (queued: crossing pairs, as
    /// driving_bench's queued layout), `perLoop` cars spread evenly on each.
    World(int carCount, bool queued) {
        const float side = 60, pitch = queued ? 150.0f : 90.0f;
        const int perLoop = queued ? 28 : 10;
        const int loops = (carCount + perLoop - 1) / perLoop;
        for (int i = 0; i < loops; ++i) {
            float x0 = static_cast<float>(i % 10) * pitch, z0 = static_cast<float>(i / 10) * pitch;
            if (queued) {
                const float shift = i % 2 ? side / 2 : 0;
                x0 = static_cast<float>((i / 2) % 10) * pitch + shift;
                z0 = static_cast<float>((i / 2) / 10) * pitch + shift;
            }
            roads.push_back(Square(x0, z0, side));
        }
        for (int c = 0; c < carCount; ++c) {
            const auto road = static_cast<std::uint32_t>(c / perLoop);
            const float at = roads[road].length * static_cast<float>(c % perLoop) / static_cast<float>(perLoop);
            cars.push_back({road, 0, at, MaxSpeed, 0, 0, 0, 1, {}, {}, {}});
        }
        for (int frame = 0; frame < 180; ++frame) Step(1.0f / 60.0f);
    }

    /// One frame: move, file, look ahead, find touching pairs.
    void Step(float dt) {
        for (Car& car : cars) Move(car, dt);
        FileBoxes();
        for (Car& car : cars) LookAhead(car, dt);
        touchingPairs = CountTouchingPairs();
    }

    std::size_t carCount() const { return cars.size(); }
    long touching() const { return touchingPairs; }
    long hits() const { return rayHits; }

private:
    static Polyline Square(float x0, float z0, float side) {
        // Four sides joined by quarter turns of radius 6 in four segments each.
        constexpr float radius = 6;
        constexpr int turnSegments = 4;
        const float corners[4][2] = {{x0, z0}, {x0, z0 + side}, {x0 + side, z0 + side}, {x0 + side, z0}};
        Polyline line;
        for (int k = 0; k < 4; ++k) {
            // Centre of the turn at corner k, inside the square.
            const float cx = corners[k][0] + (k >= 2 ? -radius : radius);
            const float cz = corners[k][1] + (k == 1 || k == 2 ? -radius : radius);
            const float from = 3.14159265f * (1.5f - 0.5f * static_cast<float>(k));
            for (int s = 0; s <= turnSegments; ++s) {
                const float a = from - 0.5f * 3.14159265f * static_cast<float>(s) / turnSegments;
                line.points.push_back({cx + radius * std::cos(a), 0, cz + radius * std::sin(a)});
            }
        }
        line.Close();
        return line;
    }

    void Move(Car& car, float dt) {
        const Polyline& road = roads[car.road];
        car.distance += car.speed * dt;
        if (car.distance >= road.length) {
            car.distance -= road.length;
            car.segment = 0;
        }
        const auto segments = static_cast<std::uint32_t>(road.points.size());
        while (car.segment + 1 < segments && car.distance >= road.start[car.segment + 1]) ++car.segment;
        const Vec3& a = road.points[car.segment];
        const Vec3& d = road.direction[car.segment];
        const float along = car.distance - road.start[car.segment];
        car.position = {a.x + d.x * along, a.y, a.z + d.z * along};
        car.forwardX = d.x;
        car.forwardZ = d.z;
        car.rightX = d.z;
        car.rightZ = -d.x;
        // World bounds of the box turned about y.
        const float ex = std::fabs(car.rightX) * HalfWidth + std::fabs(car.forwardX) * HalfLength;
        const float ez = std::fabs(car.rightZ) * HalfWidth + std::fabs(car.forwardZ) * HalfLength;
        car.low[0] = car.position.x - ex;
        car.high[0] = car.position.x + ex;
        car.low[1] = car.position.y + BoxCentreY - HalfHeight;
        car.high[1] = car.position.y + BoxCentreY + HalfHeight;
        car.low[2] = car.position.z - ez;
        car.high[2] = car.position.z + ez;
    }

    static std::uint32_t Hash(int x, int z) {
        return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 83492791u;
    }
    static int CellOf(float v) { return static_cast<int>(std::floor(v / CellSize)); }

    /// A counting sort of (cell, car) entries into hashed buckets.
    void FileBoxes() {
        entries.clear();
        for (std::uint32_t i = 0; i < cars.size(); ++i) {
            const Car& car = cars[i];
            for (int x = CellOf(car.low[0]); x <= CellOf(car.high[0]); ++x)
                for (int z = CellOf(car.low[2]); z <= CellOf(car.high[2]); ++z) entries.push_back({Hash(x, z), i});
        }
        std::size_t buckets = 64;
        while (buckets < entries.size() * 2) buckets *= 2;
        mask = static_cast<std::uint32_t>(buckets - 1);
        bucketStart.assign(buckets + 1, 0);
        for (Entry& e : entries) {
            e.bucket &= mask;
            ++bucketStart[e.bucket + 1];
        }
        for (std::size_t b = 0; b < buckets; ++b) bucketStart[b + 1] += bucketStart[b];
        fill.assign(bucketStart.begin(), bucketStart.end() - 1);
        bucketCars.resize(entries.size());
        for (const Entry& e : entries) bucketCars[fill[e.bucket]++] = e.car;
    }

    /// Where the segment first enters car `c`'s box, as a fraction; false when it
    /// misses or starts inside.
    bool RayEnters(const Car& c, const Vec3& from, const Vec3& delta, float& fraction) const {
        // Into the box's frame: offsets along right, up, forward.
        const float ox = from.x - c.position.x, oy = from.y - (c.position.y + BoxCentreY), oz = from.z - c.position.z;
        const float s[3] = {ox * c.rightX + oz * c.rightZ, oy, ox * c.forwardX + oz * c.forwardZ};
        const float d[3] = {delta.x * c.rightX + delta.z * c.rightZ, delta.y,
                            delta.x * c.forwardX + delta.z * c.forwardZ};
        const float h[3] = {HalfWidth, HalfHeight, HalfLength};
        float enter = -1e30f, exit = 1e30f;
        for (int a = 0; a < 3; ++a) {
            if (d[a] == 0) {
                if (s[a] < -h[a] || s[a] > h[a]) return false;
                continue;
            }
            const float nearFace = d[a] > 0 ? -h[a] : h[a];
            const float t0 = (nearFace - s[a]) / d[a], t1 = (-nearFace - s[a]) / d[a];
            enter = std::max(enter, t0);
            exit = std::min(exit, t1);
            if (enter > exit) return false;
        }
        if (enter < 0 || enter > 1) return false;
        fraction = enter;
        return true;
    }

    /// The nearest other car within `reach` ahead of the nose, as a distance; reach when none.
    float NearestAhead(std::uint32_t self, const Vec3& from, const Vec3& dir, float reach) {
        const Vec3 delta{dir.x * reach, dir.y * reach, dir.z * reach};
        const float lowX = std::min(from.x, from.x + delta.x), highX = std::max(from.x, from.x + delta.x);
        const float lowZ = std::min(from.z, from.z + delta.z), highZ = std::max(from.z, from.z + delta.z);
        float best = 1;
        ++stamp;
        if (seen.size() != cars.size()) seen.assign(cars.size(), 0);
        for (int x = CellOf(lowX); x <= CellOf(highX); ++x)
            for (int z = CellOf(lowZ); z <= CellOf(highZ); ++z) {
                const std::uint32_t b = Hash(x, z) & mask;
                for (std::uint32_t k = bucketStart[b]; k < bucketStart[b + 1]; ++k) {
                    const std::uint32_t other = bucketCars[k];
                    if (other == self || seen[other] == stamp) continue;
                    seen[other] = stamp;
                    const Car& c = cars[other];
                    if (c.high[0] < lowX || c.low[0] > highX || c.high[2] < lowZ || c.low[2] > highZ) continue;
                    float fraction;
                    if (RayEnters(c, from, delta, fraction) && fraction < best) best = fraction;
                }
            }
        return best * reach;
    }

    void LookAhead(Car& car, float dt) {
        const auto self = static_cast<std::uint32_t>(&car - cars.data());
        const Vec3 nose{car.position.x + car.forwardX * NoseZ, car.position.y + NoseY,
                        car.position.z + car.forwardZ * NoseZ};
        const Vec3 dir{car.forwardX, 0, car.forwardZ};
        // Two rays as the game casts them: the stopping reach, then the braking reach.
        const float stop = NearestAhead(self, nose, dir, StopDistance);
        const float brake = NearestAhead(self, nose, dir, BreakDistance);
        rayHits += (stop < StopDistance) + (brake < BreakDistance);
        if (stop < StopDistance) car.speed = 0;
        else if (brake < BreakDistance) car.speed = std::max(car.speed - BreakingForce * dt, 0.0f);
        else car.speed = std::min(car.speed + Acceleration * dt, MaxSpeed);
    }

    /// Pairs of boxes that overlap, each pair tested once: in the cell holding the low
    /// corner of the two bounds' overlap. Boxes turn about y only, so the exact test is
    /// the y interval and four separating axes in the ground plane.
    long CountTouchingPairs() const {
        long pairs = 0;
        for (std::size_t b = 0; b + 1 < bucketStart.size(); ++b)
            for (std::uint32_t i = bucketStart[b]; i < bucketStart[b + 1]; ++i)
                for (std::uint32_t j = i + 1; j < bucketStart[b + 1]; ++j) {
                    const Car& p = cars[bucketCars[i]];
                    const Car& q = cars[bucketCars[j]];
                    if (p.high[0] < q.low[0] || q.high[0] < p.low[0] || p.high[2] < q.low[2] || q.high[2] < p.low[2] ||
                        p.high[1] < q.low[1] || q.high[1] < p.low[1])
                        continue;
                    const float cornerX = std::max(p.low[0], q.low[0]), cornerZ = std::max(p.low[2], q.low[2]);
                    if ((Hash(CellOf(cornerX), CellOf(cornerZ)) & mask) != b) continue;
                    pairs += Overlap(p, q) ? 1 : 0;
                }
        return pairs;
    }

    static bool Overlap(const Car& p, const Car& q) {
        const float tx = q.position.x - p.position.x, tz = q.position.z - p.position.z;
        const float axes[4][2] = {
            {p.rightX, p.rightZ}, {p.forwardX, p.forwardZ}, {q.rightX, q.rightZ}, {q.forwardX, q.forwardZ}};
        for (const auto& a : axes) {
            const float reach = HalfWidth * (std::fabs(p.rightX * a[0] + p.rightZ * a[1]) +
                                             std::fabs(q.rightX * a[0] + q.rightZ * a[1])) +
                                HalfLength * (std::fabs(p.forwardX * a[0] + p.forwardZ * a[1]) +
                                              std::fabs(q.forwardX * a[0] + q.forwardZ * a[1]));
            if (std::fabs(tx * a[0] + tz * a[1]) > reach) return false;
        }
        return true;
    }

    struct Entry {
        std::uint32_t bucket;
        std::uint32_t car;
    };
    std::vector<Polyline> roads;
    std::vector<Car> cars;
    std::vector<Entry> entries;
    std::vector<std::uint32_t> bucketStart, bucketCars, fill, seen;
    std::uint32_t mask = 0, stamp = 0;
    long touchingPairs = 0, rayHits = 0;
};

}  // namespace least_work
