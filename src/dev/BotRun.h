#pragma once

#include "dev/LevelRun.h"

namespace dev {

/// The bot plays the catalogue of `setup.scene` from `firstLevel` (-1: the furthest reached)
/// to the last level, through the game's own flow: it collects the gold on the win screen,
/// retries a lost level twice, then skips it when the gold allows. One line per level, and a
/// "saved:" line once a win's or skip's writes have returned; 0 when the last level was
/// reached and played, or when SIGTERM or SIGINT stopped it.
int RunBot(const LevelRun::Setup& setup, int firstLevel);

}  // namespace dev
