#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Color.h"

/// The plan of one environment's road network: junctions on the ground, the arms that
/// leave each of them (north +z, east +x, south -z, west -x), a level-crossing rail
/// line where there is one, and the measures every builder shares.
class CityLayout {
public:
    enum Arm { North = 0, East = 1, South = 2, West = 3 };

    struct Junction {
        glm::vec3 centre{0, 0, 0};
        std::array<bool, 4> arms{true, true, true, true};
        /// The arm whose inbound approach is the junction's source (traffic flows
        /// through it); the others hold their cars for the player.
        int source = South;
    };

    /// Where an arm leads: another junction's arm, or off the map.
    struct Link {
        int junction = -1;
        int arm = -1;
    };

    std::string name;
    std::vector<Junction> junctions;
    /// A rail line along x at this z (when hasRail), crossing the north-south roads.
    float railZ = 0;
    bool hasRail = false;

    // Measures shared by roads, surfaces and scenery.
    static constexpr float kLaneWidth = 4;
    /// Distance from a junction's centre to its approach slots.
    static constexpr float kJunctionHalf = 9;
    /// Length of the road from the last junction to the edge of the map.
    static constexpr float kStub = 48;
    static constexpr float kPavement = 3.5f;

    static glm::vec3 Out(int arm);
    /// Right-hand side of a heading on the ground.
    static glm::vec3 RightOf(const glm::vec3& heading);
    /// The junction an arm meets along its axis, or none.
    Link Neighbour(int junction, int arm) const;
    /// Far end of an arm: the neighbour junction's edge or the map edge, from the centre.
    float ArmLength(int junction, int arm) const;

    static CityLayout City();
    static CityLayout Suburb();
    static CityLayout Industrial();
};
