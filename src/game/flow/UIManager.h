#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/ui/Text.h"

/// The game flow controller: runs a level from start to win or loss. So far it holds
/// the move budget that the tap input reads and the cars spend; levels, crashes,
/// end screens and menus are completed by the game-flow issue.
class UIManager : public platform::Component {
public:
    /// Shows the moves left.
    platform::Ref<platform::Text> MoveCountText;
    /// Moves left in this level.
    std::int32_t MoveCount = 0;

    /// The cached controller; while none is cached (or it was destroyed), the first
    /// active one in the scene, which is then cached.
    static UIManager* Instance();

    /// One accepted tap: spends a move and shows the count left.
    void UseMove();

private:
    static inline platform::Ref<UIManager> instance;
    static platform::StaticReset reset;
};
