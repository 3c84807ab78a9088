#pragma once

#include <cstdint>

#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/ui/Text.h"

class CarWithAI;

/// The game flow controller: runs a level from start to win or loss. So far it holds
/// the move budget that the tap input reads and the cars spend, the crash count and
/// the template spawned cars are copied from; starting levels, winning and losing,
/// end screens and menus come with the game flow's own work.
class UIManager : public platform::Component {
public:
    /// Shows the moves left.
    platform::Ref<platform::Text> MoveCountText;
    /// Moves left in this level.
    std::int32_t MoveCount = 0;
    /// Copied for every spawned car.
    platform::TemplateRef<CarWithAI> CarPrefab;
    /// Shows the crashes caused against the target.
    platform::Ref<platform::Text> crashCountText;
    /// Crashes caused in this level.
    std::int32_t CrashCount = 0;
    /// Crashes needed in this level.
    std::int32_t crashTarget = 0;

    /// The cached controller; while none is cached (or it was destroyed), the first
    /// active one in the scene, which is then cached.
    static UIManager* Instance();

    /// One accepted tap: spends a move and shows the count left.
    void UseMove();
    /// One crash between two cars (through the streak banner): counts it and shows
    /// the count. Winning at the target comes with the win and loss rules.
    void OnCrash();
    /// "{CrashCount}/{crashTarget}" in crashCountText.
    void UpadateCrashText();
    /// Called on every car exit; decides nothing.
    void CheckWin();

private:
    static inline platform::Ref<UIManager> instance;
    static platform::StaticReset reset;
};
