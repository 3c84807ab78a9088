#pragma once

#include <cstdint>
#include <functional>

#include "platform/content/TemplateRef.h"

namespace platform {
class Node;
}  // namespace platform

class LevelButton;

/// The level menu's list: one button per level of the catalogue, the last level
/// first, marked played, current or locked against the furthest level reached.
class LevelMenuList {
public:
    /// Replaces every level button under `owner` with a list of `levels` built from
    /// `button` under `parent`; a press on an open level calls `pick` with its index.
    /// Returns the stars earned over the list.
    static std::int32_t Build(platform::Node& owner, const platform::TemplateRef<LevelButton>& button,
                              platform::Node* parent, std::int32_t levels, std::int32_t reached,
                              const std::function<void(std::int32_t)>& pick);
};
