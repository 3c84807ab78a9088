#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace platform {

class Node;

/// A hashed uniform grid over bodies' bounds, for short rays: a ray looks at the few
/// bodies filed in the cells it crosses, whatever the number in the world. Filled
/// afresh (Clear, Add..., Finish) whenever the bounds it holds went out of date.
/// Each cell keeps its bodies' bounds beside their index, so that a ray rules bodies
/// out by reading one run of memory, and each body keeps what the exact test needs
/// but its pose, so that a ray reads little else.
class BodyCells {
public:
    static constexpr float CellSize = 8;
    static constexpr int MaxCellsPerBody = 27;  // larger bodies are looked at by every ray
    static constexpr int MaxCellsPerRay = 27;   // longer rays are for the broadphase tree

    struct Range {
        int low[3];
        int high[3];
        long count() const {
            long n = 1;
            for (int a = 0; a < 3; ++a) n *= static_cast<long>(high[a]) - low[a] + 1;
            return n;
        }
    };
    /// The cells the box from `low` to `high` covers; false when it is far out or not finite.
    static bool RangeOf(const btVector3& low, const btVector3& high, Range& range) {
        for (int a = 0; a < 3; ++a) {
            const float l = low[a] * InverseCellSize, h = high[a] * InverseCellSize;
            // floor(l) >= -1e6 and floor(h) <= 1e6: far out or not finite otherwise.
            if (!(l >= -1e6f && h < 1e6f + 1)) return false;
            range.low[a] = Floor(l);
            range.high[a] = Floor(h);
        }
        return true;
    }

    /// A filed body. The grid is filled again whenever a body moves, so the pose it
    /// points to is the one it was filed at.
    struct Body {
        const btTransform* pose;  // the collision object's
        btVector3 half;           // box half extents with margin, when `box`
        btCollisionObject* object;
        const Node* node;     // its collider's, for the layer as it is now
        int id;               // its collider's instance ID, for exact ties
        bool box;             // false: another shape, for the engine's general test
    };
    /// Bounds as filed in a cell, beside the body's index.
    struct Bounds {
        float low[3];
        float high[3];
        std::uint32_t body;
    };

    void Clear();
    /// Files a body; `layer` is its node's layer now, for `layers`.
    void Add(const btVector3& low, const btVector3& high, const Body& body, int layer);
    /// One bit for each layer a body filed since Clear was on then.
    std::uint32_t layers() const { return layerBits; }
    /// Sorts what was added into its cells; the grid answers queries from here on.
    void Finish();

    /// Calls `meets(bounds)` for each body filed in the cells of `range` and for each
    /// large body; for those it is true of, calls `visit(body)` once, until that returns
    /// false; false then.
    template <class Meets, class Visit>
    bool ForEachNear(const Range& range, Meets&& meets, Visit&& visit);

private:
    // The cell size is a power of two, so scaling by its inverse is exact.
    static constexpr float InverseCellSize = 1 / CellSize;
    static_assert(InverseCellSize * CellSize == 1);

    /// floor for values well inside the int range, without the library call.
    static int Floor(float v) {
        const int i = static_cast<int>(v);
        return static_cast<float>(i) > v ? i - 1 : i;
    }
    static std::uint32_t Hash(int x, int y, int z) {
        return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
               static_cast<std::uint32_t>(z) * 83492791u;
    }
    bool Once(std::uint32_t index) {
        if (stamps[index] == queryStamp) return false;
        stamps[index] = queryStamp;
        return true;
    }

    struct Entry {
        std::uint32_t bucket;
        std::uint32_t body;
    };
    std::vector<Body> bodies;
    std::vector<Bounds> bounds;              // per body, in the order added
    std::vector<std::uint32_t> stamps;       // per body: the last query that saw it
    std::vector<std::uint32_t> bucketStart;  // bucket b holds filed[start[b], start[b + 1])
    std::vector<Bounds> filed;
    std::vector<std::uint32_t> large;        // too big to file cell by cell
    std::vector<Entry> entries;              // scratch of the filling
    std::uint32_t queryStamp = 0;
    std::uint32_t layerBits = 0;
};

template <class Meets, class Visit>
bool BodyCells::ForEachNear(const Range& range, Meets&& meets, Visit&& visit) {
    if (bucketStart.size() < 2) return true;
    if (++queryStamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0u);
        queryStamp = 1;
    }
    const auto mask = static_cast<std::uint32_t>(bucketStart.size() - 2);
    for (int x = range.low[0]; x <= range.high[0]; ++x)
        for (int y = range.low[1]; y <= range.high[1]; ++y)
            for (int z = range.low[2]; z <= range.high[2]; ++z) {
                const std::uint32_t bucket = Hash(x, y, z) & mask;
                const Bounds* entry = filed.data() + bucketStart[bucket];
                const Bounds* end = filed.data() + bucketStart[bucket + 1];
                for (; entry != end; ++entry)
                    if (meets(*entry) && Once(entry->body) && !visit(bodies[entry->body])) return false;
            }
    for (std::uint32_t index : large)
        if (meets(bounds[index]) && Once(index) && !visit(bodies[index])) return false;
    return true;
}

}  // namespace platform
