#pragma once

#include "app/Options.h"

namespace app {

/// Plays in a desktop window until it is closed; the exit code. Without a display
/// it prints one line naming the headless commands and returns 1.
int RunWindow(const Options& options);

}  // namespace app
