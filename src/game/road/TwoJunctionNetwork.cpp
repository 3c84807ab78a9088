/*
 * Lays out a fixed set of slots, links them into roads and has the map group the approaches by
 * junction. The slots must exist before they are linked, and the table must be built before a
 * source is added to it.
 */
#include "game/road/TwoJunctionNetwork.h"

#include "game/road/CarSlot.h"
#include "game/road/RoadNetworkBuilder.h"
#include "game/road/SlotMapGenerator.h"

TwoJunctionNetwork TwoJunctionNetwork::Build(RoadNetworkBuilder& builder, SlotMapGenerator& map, bool longLane) {
    TwoJunctionNetwork n;
    // Junction 0 at the origin. Yaw 0 faces +z, 90 faces +x.
    n.SS = &builder.Slot("SS", {2, 0, -40}, 0, -1);
    // The last argument is the junction the slot approaches, -1 for none; S0 and W0 share junction
    // 0.
    n.S0 = &builder.Slot("S0", {2, 0, -10}, 0, 0);
    n.W0 = &builder.Slot("W0", {-10, 0, -2}, 90, 0);
    n.N0 = &builder.Slot("N0", {2, 0, 10}, 0, -1);
    n.E0 = &builder.Slot("E0", {10, 0, -2}, 90, -1);
    n.WOut0 = &builder.Slot("WOut0", {-10, 0, 2}, -90, -1);
    n.SOut0 = &builder.Slot("SOut0", {-2, 0, -10}, 180, -1);
    // Junction 1 at (0, 0, 80).
    n.S1 = &builder.Slot("S1", {2, 0, 70}, 0, 1);
    n.N1 = &builder.Slot("N1", {2, 0, 90}, 0, -1);
    n.E1 = &builder.Slot("E1", {10, 0, 78}, 90, -1);
    n.W1 = &builder.Slot("W1", {-10, 0, 82}, -90, -1);
    if (longLane) {
        n.L0 = &builder.Slot("L0", {100, 0, 0}, 0, -1);
        n.L1 = &builder.Slot("L1", {100, 0, 200}, 0, -1);
    }
    RoadNetworkBuilder::Link(*n.SS, n.S0, nullptr, nullptr);
    // Targets are given forward, right, left: S0 faces +z, so N0 is ahead, E0 at +x is to the
    // right and WOut0 at -x to the left.
    RoadNetworkBuilder::Link(*n.S0, n.N0, n.E0, n.WOut0);
    RoadNetworkBuilder::Link(*n.W0, n.E0, n.SOut0, n.N0);
    RoadNetworkBuilder::Link(*n.N0, n.S1, nullptr, nullptr);
    RoadNetworkBuilder::Link(*n.S1, n.N1, n.E1, n.W1);
    if (longLane) RoadNetworkBuilder::Link(*n.L0, n.L1, nullptr, nullptr);
    map.ConnectIntersections();
    // Has to follow ConnectIntersections, which clears the table; entry 0 exists because S0 and W0
    // carry that number.
    map.Intersections[0].Sources.emplace_back(n.W0);
    return n;
}
