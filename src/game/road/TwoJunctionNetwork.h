#pragma once

class CarSlot;
class RoadNetworkBuilder;
class SlotMapGenerator;

/// The small two-junction network of the built-in road scene and the tests:
///
///   junction 0 at the origin, approached from the south by S0 (x = 2, facing +z) and
///   from the west by W0 (z = -2, facing +x); its exits are N0 (north, a plain slot
///   whose one road leads on to junction 1), E0, WOut0 and SOut0 (dead ends). A plain
///   feeder SS leads into S0. Sources of junction 0: W0 only.
///
///   junction 1 at (0, 0, 80), approached from the south by S1; its exits N1, E1 and W1
///   are dead ends. Junction 1 has no sources: every car arriving there waits.
///
///   with the long lane, away from the junctions: plain slot L0 at (100, 0, 0) facing
///   +z, whose one road runs 200 units to L1, a dead end.
///
/// Roads run straight on, with round turns at the junctions; every slot is on screen.
struct TwoJunctionNetwork {
    CarSlot *SS = nullptr, *S0 = nullptr, *W0 = nullptr, *N0 = nullptr, *E0 = nullptr, *WOut0 = nullptr,
            *SOut0 = nullptr;
    CarSlot *S1 = nullptr, *N1 = nullptr, *E1 = nullptr, *W1 = nullptr;
    /// With the long lane only.
    CarSlot *L0 = nullptr, *L1 = nullptr;

    /// Builds the network with `builder`, connects `map`'s junctions (its slot parent
    /// must be the builder's) and makes W0 a source of junction 0.
    static TwoJunctionNetwork Build(RoadNetworkBuilder& builder, SlotMapGenerator& map, bool longLane);
};
