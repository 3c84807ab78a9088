#pragma once

#include <string>
#include <vector>

namespace platform {
class Scene;
}

namespace dev {

/// One line per car of the scene, in creation order: its slot, its road, the arrow
/// it shows and whether its intersection holds it.
std::vector<std::string> CarSummary(const platform::Scene& scene);

}  // namespace dev
