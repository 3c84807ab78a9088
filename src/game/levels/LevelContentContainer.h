#pragma once

#include "game/levels/LevelDifficulty.h"
#include "platform/content/TemplateRef.h"

class LevelContent;

// Levels are large and a run plays few of them: each is read when first created.
template <>
struct platform::ReadOnFirstUse<LevelContent> : std::true_type {};

/// One entry of the level catalogue: a level template and its difficulty.
struct LevelContentContainer {
    /// A template whose root carries the level's LevelContent.
    platform::TemplateRef<::LevelContent> LevelContent;
    ::LevelDifficulty LevelDifficulty = ::LevelDifficulty::EASY;
};
