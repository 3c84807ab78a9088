#pragma once

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include "game/catalogue/LevelCatalogueDescription.h"

namespace platform {
class Camera;
class Node;
class TypeRegistry;
}  // namespace platform
class LevelContent;
class LevelGenerator;
class OrbitalCamera;

/// Generates the playable levels of a catalogue description. Each level is built on
/// its own: fresh statics, a fresh scene and the level's seed, so its file depends on
/// nothing but its own entry and the files it names. The camera is placed as the
/// orbital camera will place it during play, at the game's portrait screen, before
/// LevelGenerator::GenerateLevel trims the environment's general level to the view.
class LevelCatalogueBuilder {
public:
    /// The game's portrait screen in pixels, the one levels are framed for.
    static constexpr int screenWidth = 1080;
    static constexpr int screenHeight = 1920;

    /// One generated level.
    struct Result {
        /// The level template's file text.
        std::string text;
        std::size_t cars = 0;
        std::size_t spawners = 0;
        /// Kept per hazard kind (by key).
        std::map<std::string, std::size_t> hazards;
    };

    /// `cameraTemplate` overrides the description's when not empty.
    LevelCatalogueBuilder(std::string contentFolder, const LevelCatalogueDescription& description,
                          const platform::TypeRegistry& registry, std::string cameraTemplate = {});

    /// The camera template in use (the override, else the description's).
    const std::string& cameraTemplate() const { return camera; }

    /// Generates level `index` (0-based). False, with a message naming the level
    /// (numbered from 1), when a file cannot be loaded or the generation logs an error.
    /// Replaces the active scene and resets statics while it runs; the screen size is
    /// put back afterwards.
    bool Build(std::size_t index, Result& out, std::string& error) const;

    /// Builds every level (or only level number `only`, counted from 1, when above 0),
    /// printing one progress line per level to `progress`, and writes them only when
    /// all were built, each through a temporary file so no half-written level is left.
    bool Run(int only, std::FILE* progress, std::string& error) const;

    /// Frames a level as play does: the orbital camera's Init (from `startPos` when
    /// given), one placement, and the vertical field of view that shows `fov`
    /// degrees across the camera's aspect.
    static void FrameLevel(platform::Camera& camera, OrbitalCamera& orbit, platform::Node& target, float zoom,
                           float fov, platform::Node* startPos);
    /// Moves `target` over the ground so that the point the level was framed on shows
    /// at the middle of the generator's play area rather than of the whole screen, and
    /// places the camera again. Nothing moves when the play area is centred already.
    static void CentreInPlayArea(platform::Camera& camera, OrbitalCamera& orbit, platform::Node& target,
                                 const LevelGenerator& generator);

    /// Runs `generator`'s GenerateLevel on the general level `general` (on `root`) with
    /// the given maxima; the parents are node paths under `root` (the slots default to
    /// the whole level when that path is missing).
    static void Trim(LevelGenerator& generator, LevelContent& general, platform::Node& root, int cars,
                     const HazardCounts& hazards, const HazardParents& hazardParents, const std::string& slotsParent);

    /// "N lights, N croswalks": the kept count of every hazard kind, in table order.
    static std::string HazardSummary(const std::map<std::string, std::size_t>& kept);

private:
    std::string content;
    const LevelCatalogueDescription& description;
    const platform::TypeRegistry& registry;
    std::string camera;
};
