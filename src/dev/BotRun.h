#pragma once

#include "app/Options.h"

namespace app {

/// The bot plays the game scene's catalogue from the furthest level reached (or --level)
/// to the last level, through the game's own flow: it collects the gold on the win screen,
/// retries a lost level twice, then skips it when the gold allows. One line per level, and a
/// "saved:" line once a win's or skip's writes have returned; 0 when the last level was
/// reached and played, or when SIGTERM or SIGINT stopped it.
int RunBot(const Options& options);

}  // namespace app
