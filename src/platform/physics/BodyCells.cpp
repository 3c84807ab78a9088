/*
 * Fills a hashed grid with body bounds in two phases. Add records each body and one entry per cell
 * it covers; Finish then counting-sorts those entries into one contiguous array with a start
 * offset per bucket. Queries depend on the offsets and stamps that Finish leaves.
 */
#include "platform/physics/BodyCells.h"

#include <cmath>

namespace platform {

void BodyCells::Clear() {
    bodies.clear();
    bounds.clear();
    large.clear();
    entries.clear();
    layerBits = 0;
}

void BodyCells::Add(const btVector3& low, const btVector3& high, const Body& body, int layer) {
    if (layer >= 0 && layer < 32) layerBits |= 1u << layer;
    const auto index = static_cast<std::uint32_t>(bodies.size());
    bodies.push_back(body);
    bounds.push_back({{low.x(), low.y(), low.z()}, {high.x(), high.y(), high.z()}, index});
    Range range;
    // A span of 3 x 3 x 3 cells is still filed; 4 x 3 x 3 makes 36 and goes to the large list, as
    // do bounds RangeOf rejects.
    if (!RangeOf(low, high, range) || range.count() > MaxCellsPerBody) {
        large.push_back(index);
        return;
    }
    for (int x = range.low[0]; x <= range.high[0]; ++x)
        for (int y = range.low[1]; y <= range.high[1]; ++y)
            for (int z = range.low[2]; z <= range.high[2]; ++z) entries.push_back({Hash(x, y, z), index});
}

void BodyCells::Finish() {
    // A power of two, so a mask picks the bucket: 100 entries give 256.
    std::size_t buckets = 64;
    while (buckets < entries.size() * 2) buckets *= 2;
    bucketStart.assign(buckets + 1, 0);
    for (Entry& e : entries) {
        e.bucket &= static_cast<std::uint32_t>(buckets - 1);
        ++bucketStart[e.bucket + 1];
    }
    // Running sums turn counts into starts: 2, 0, 3 become 0, 2, 2, 5.
    for (std::size_t b = 0; b < buckets; ++b) bucketStart[b + 1] += bucketStart[b];
    filed.resize(entries.size());
    std::vector<std::uint32_t>& fill = stamps;  // reused as write positions, then reset
    fill.assign(bucketStart.begin(), bucketStart.end() - 1);
    for (const Entry& e : entries) filed[fill[e.bucket]++] = bounds[e.body];
    stamps.assign(bodies.size(), 0);
    queryStamp = 0;
}

}  // namespace platform
