#pragma once

/// The game's one scene, relative to the content folder: what the window, the
/// screenshots, the bot, replays and the level checker play when no other is named.
inline constexpr const char* kGameScene = "scenes/Game.json";
