#pragma once

#include <string>

#include "game/catalogue/LevelCatalogueDescription.h"

namespace platform {
class AssetDatabase;
class Node;
}  // namespace platform

/// Puts a level's tutorial into its generated tree: a "Tutorial" node under the level
/// root with the tutorial's components and, for the level tutorials, one event
/// listener per wired phase whose response calls it. A level that names the
/// level-start channel also gets the raiser that raises it when the level begins.
class LevelTutorialWiring {
public:
    /// The channel a level raises at its start.
    static constexpr const char* kLevelStartChannel = "events/OnLevelStart.json";

    /// False, with `error`, when a car index is outside the level's cars or a channel
    /// does not load.
    static bool Add(platform::Node& levelRoot, const LevelCatalogueDescription::Tutorial& tutorial,
                    platform::AssetDatabase& assets, std::string& error);
};
