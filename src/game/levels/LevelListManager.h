#pragma once

#include <cstdint>
#include <vector>

#include "game/levels/LevelContentContainer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Node;
}

class LevelContent;

/// The level catalogue: every level in play order, and the scenery (environments and
/// decoration) that stays in the scene and is switched to suit each level. Owns the
/// one level it created last and destroys it before creating the next.
class LevelListManager : public platform::Component {
public:
    /// The levels in play order; a level's index is its number minus one.
    std::vector<LevelContentContainer> LevelList;
    /// Environments; exactly one is on while a level is shown.
    std::vector<platform::Ref<platform::Node>> envList;
    /// Decoration that is off unless a level asks for it.
    std::vector<platform::Ref<platform::Node>> detailListIn;
    /// Decoration that is on unless a level asks to remove it.
    std::vector<platform::Ref<platform::Node>> detailListOut;
    /// The level content created last.
    platform::Ref<LevelContent> currentLevel;

    const std::vector<platform::Ref<platform::Node>>& EnvList() const { return envList; }

    /// Destroys the current level at once, copies level `level`'s template to the
    /// scene root and switches the scenery for it. Null, with an error logged and the
    /// old level already gone, for an index outside the list or an entry without a
    /// template.
    LevelContent* CreateLevel(std::int32_t level);
    /// Destroys the current level at once, if there is one; the scenery stays.
    void RemoveLevel();
    /// Reads the next part of level `level`'s file if it is still to be read (levels
    /// are read when first needed, or ahead of that a part a frame); nothing for an
    /// index outside the list.
    void ReadLevelPart(std::int32_t level);
    /// True when level `level`'s file has been read (or there is nothing to read).
    bool IsLevelRead(std::int32_t level) const;
    /// Builds part `part` (from 0) of what every copy of level `level` would build as it
    /// starts and can take over from its template instead: its roads' tables, its road
    /// surface, its models' meshes, then the scene's physics world if it has none yet.
    /// False, with nothing done, past the last part or for a level not read yet.
    bool PrepareLevel(std::int32_t level, int part);

    void Awake() override;
};
