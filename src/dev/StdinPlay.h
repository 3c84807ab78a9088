#pragma once

#include "dev/LevelRun.h"

namespace dev {

/// `setup.level` played for an outside player (a bot, a research tool): every `observe`
/// frames the level's state goes to standard output as lines (see the README's "Playing
/// from outside"), and the game waits for one command from standard input (a tap on a
/// screen point or on a car by its id, a wait, quit) before it plays on. The same input
/// gives the same output, bit for bit. 0 when the run ended cleanly (the level's end, quit
/// or the end of the input), 2 when the level could not be loaded.
int RunStdinPlay(const LevelRun::Setup& setup, int observe);

}  // namespace dev
