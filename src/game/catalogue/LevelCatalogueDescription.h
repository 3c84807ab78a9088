#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/levels/GameMode.h"
#include "game/levels/HazardKind.h"
#include "game/levels/LevelDifficulty.h"

namespace platform {
class TypeRegistry;
}

/// The hand-written description the playable levels are generated from
/// (levels/Catalogue.json): the environments with their general level and scenery,
/// the decoration templates, and for every level its file, environment, difficulty,
/// camera, the generator's maxima and seed, and the numbers the game flow reads.
/// Keys the reader does not know are left alone, so authors may add their own.
class LevelCatalogueDescription {
public:
    struct Environment {
        std::string name;
        /// The environment's general level, trimmed to each level's view.
        std::string general;
        /// The scenery node tree the game scene switches on for the environment's levels.
        std::string scenery;
        /// Node paths under the general level's root that hold each hazard kind (key
        /// "<kind>Parent", every kind filled in, the default where the file names none)
        /// and the slots.
        HazardParents hazardParents;
        std::string slotsParent = "Slots";
    };

    /// A tutorial the generator places in a level (its "tutorial" key): the kind, the
    /// two phase texts and, by kind, the target cars or the channels that run it.
    struct Tutorial {
        /// Empty for none; CarTutorial (with its TapTutorial), TapTutorialUI,
        /// TapAndHoldTutorial or SwipeTutorial.
        std::string kind;
        std::string text1;
        std::string text2;
        /// Indices of the level's cars in file order: the car tutorial's first and
        /// second target (the second may be left out), or the tap-and-hold hand's target.
        std::vector<std::int32_t> cars;
        float appearTime = 4;
        float timeStopTime = 0;
        float secondPhaseTime = 0;
        /// Event channels whose raise starts, advances and ends a level tutorial
        /// (empty: not wired).
        std::string start;
        std::string mid;
        std::string end;
    };

    struct Level {
        /// The generated template, relative to the content folder.
        std::string file;
        std::int32_t environment = 0;
        LevelDifficulty difficulty = LevelDifficulty::EASY;
        /// World point the camera orbits and looks at.
        glm::vec3 cameraTarget{0};
        /// Camera distance from the target, world units.
        float camZoom = 1;
        /// Horizontal field of view, degrees.
        float camFov = 55;
        /// The generator's maxima: cars kept, and per hazard kind (key "<kind>", every
        /// kind required) 0 for none or -1 for every visible one.
        std::int32_t cars = 10;
        HazardCounts hazards;
        /// Seed of the generator's random choices; each level has its own.
        std::uint64_t seed = 1;
        std::int32_t MoveCount = 3;
        std::int32_t TargetCrash = 2;
        ::GameMode GameMode = ::GameMode::ERROR;
        /// Seconds a timed level's countdown starts from.
        float levelTime = 60;
        /// Most cars on the road the spawn loop fills up to (key "maxCarsOnRoad",
        /// optional); -1 for no bound.
        std::int32_t maxCarsOnRoad = -1;
        std::vector<std::int32_t> IncludeIndices;
        std::vector<std::int32_t> OutIndices;
        Tutorial tutorial;
    };

    /// Template with the game's camera (Camera and OrbitalCamera) and its screen test
    /// (a LevelGenerator below it); empty when the description names none.
    std::string cameraTemplate;
    std::vector<Environment> environments;
    std::vector<std::string> decorationIn;
    std::vector<std::string> decorationOut;
    std::vector<Level> levels;

    /// Reads a description from `text`; `file` names it in messages. False, with one
    /// message naming the file, the level (numbered from 1) and the key, when a key is
    /// missing, of the wrong kind or out of range. Enum names come from `registry`.
    static bool Parse(std::string_view text, const std::string& file, const platform::TypeRegistry& registry,
                      LevelCatalogueDescription& out, std::string& error);
    /// Reads `file` under `contentFolder`, as Parse.
    static bool Load(const std::string& contentFolder, const std::string& file, const platform::TypeRegistry& registry,
                     LevelCatalogueDescription& out, std::string& error);
};
