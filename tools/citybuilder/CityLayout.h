#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Color.h"

/// The plan of one environment's road network (read from its description by
/// NetworkPlans): junctions on the ground, the arms that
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
        /// Lanes towards the junction and away from it on each arm: 1 and 1 on a
        /// two-way street, 0 on one side of a one-way street, 2 on a wide approach.
        /// An arm's lanes out match the lanes in of the arm it meets.
        std::array<int, 4> lanesIn{1, 1, 1, 1};
        std::array<int, 4> lanesOut{1, 1, 1, 1};
        /// A roundabout: a one-way ring (anticlockwise from above) of this radius at the
        /// lanes' middle, with one give-way entry per arm; 0 for a plain junction.
        float ringRadius = 0;
    };

    /// Where an arm leads: another junction's arm, or off the map.
    struct Link {
        int junction = -1;
        int arm = -1;
    };

    std::string name;
    /// The look of the scenery: "City", "Suburb" or "Industrial".
    std::string style;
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
    /// Distance from a junction's centre to its approach slots.
    static float Half(const Junction& junction);
    /// Where lane `lane` of an arm runs, as a distance to the right of the heading into
    /// the junction from the arm's middle line; lanes in count 0 up, lanes out -1 down
    /// (lane -1 is the first lane out), so a one-way street's lanes sit on its middle.
    static float LaneOffset(const Junction& junction, int arm, int lane);
    /// The road's edges on an arm, right and left of the heading into the junction.
    static float RightEdge(const Junction& junction, int arm);
    static float LeftEdge(const Junction& junction, int arm);
    /// Right-hand side of a heading on the ground.
    static glm::vec3 RightOf(const glm::vec3& heading);
    /// The junction an arm meets along its axis, or none.
    Link Neighbour(int junction, int arm) const;
    /// Far end of an arm: the neighbour junction's edge or the map edge, from the centre.
    float ArmLength(int junction, int arm) const;

    /// Empty when the plan holds together, else what is wrong: an arm whose lanes
    /// do not match those of the arm it meets, an approach with nowhere to go, a
    /// source with no lane in.
    std::string Fault() const;
};
