#pragma once

#include "app/Options.h"

namespace app {

/// Plays a replay file's taps on its level and compares the result with the one the file
/// expects: 0 when they agree, 1 when they differ, 2 when the file or scene is unusable.
int RunReplay(const Options& options);

}  // namespace app
