#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "game/levels/LevelGeneratorSetup.h"
#include "platform/core/Ref.h"

namespace platform {
class Node;
}
class LevelGenerator;

/// A kind of hazard the level generator thins out to a maximum (traffic lights,
/// crossings). The table of kinds, HazardKinds(), is the one place that names them for
/// the catalogue description, the catalogue build and the levelgen tool: a new kind is
/// one more entry there.
struct HazardKind {
    /// Its key: a catalogue level's maximum ("lights"), an environment's parent path
    /// (the key and "Parent") and the levelgen tool's options (--lights, --lights-parent).
    const char* key;
    /// The node path under a general level's root that holds them, unless the
    /// environment names another.
    const char* defaultParent;
    /// The generator's maximum of this kind.
    std::int32_t LevelGenerator::* maxCount;
    /// The environment's node that every one of this kind lies under.
    platform::Ref<platform::Node> LevelGeneratorSetup::* parent;
    /// How many of this kind lie under `root`.
    std::size_t (*CountIn)(const platform::Node& root);

    /// The environment key of its parent path ("lightsParent").
    std::string ParentKey() const { return std::string(key) + "Parent"; }
};

/// Every kind, in the order levels report them.
std::span<const HazardKind> HazardKinds();

/// A maximum per kind (by key): 0 removes them all, -1 keeps every visible one; a kind
/// left out counts as 0.
using HazardCounts = std::map<std::string, std::int32_t>;
/// A parent node path per kind (by key); a kind left out lies under its default parent.
using HazardParents = std::map<std::string, std::string>;
