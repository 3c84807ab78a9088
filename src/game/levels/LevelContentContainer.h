#pragma once

#include "game/levels/LevelDifficulty.h"
#include "platform/content/TemplateRef.h"

class LevelContent;

/// One entry of the level catalogue: a level template and its difficulty.
struct LevelContentContainer {
    /// A template whose root carries the level's LevelContent.
    platform::TemplateRef<::LevelContent> LevelContent;
    ::LevelDifficulty LevelDifficulty = ::LevelDifficulty::EASY;
};
