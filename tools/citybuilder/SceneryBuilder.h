#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "CityLayout.h"

namespace platform {
class Node;
}

/// Builds an environment's scenery around its road network: the ground, pavements along
/// every road, building blocks, trees or works on the free lots, and the rail line with
/// its level-crossing barriers. Each kind of building is one set of parts, so all of a
/// kind share one mesh and draw instanced.
class SceneryBuilder {
public:
    /// A spot kept free of buildings (for decoration), centre and radius.
    struct Reserved {
        glm::vec3 centre;
        float radius;
    };

    explicit SceneryBuilder(const CityLayout& layout, std::vector<Reserved> reserved = {});
    std::unique_ptr<platform::Node> Build();
    int buildings() const { return lots; }

private:
    const CityLayout& layout;
    std::vector<Reserved> reserved;
    int lots = 0;

    /// Distance on the ground from `p` to the nearest road's middle line.
    float DistanceToRoad(const glm::vec3& p) const;
};
