#pragma once

#include <string>
#include <vector>

#include "CityLayout.h"
#include "SceneryBuilder.h"

/// Reads the road networks the city builder makes, one small description each
/// (networks/Networks.json): a name, the look of its scenery, an optional rail line,
/// spots kept free for decoration, and its junctions. A junction is
///
///   {"at": [x, z], "arms": "NESW", "source": "S", "in": {"E": 2}, "out": {"W": 0}, "ring": 12}
///
/// with the arms it has (default all four), the arm its traffic flows in by, lanes in
/// and out per arm where they differ from one each way, and a ring radius for a
/// roundabout.
class NetworkPlans {
public:
    struct Plan {
        CityLayout layout;
        std::vector<SceneryBuilder::Reserved> reserved;
    };

    /// False with `error` naming the network and what is wrong.
    static bool Read(const std::string& text, std::vector<Plan>& plans, std::string& error);
};
