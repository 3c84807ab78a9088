#pragma once

#include "app/Options.h"

namespace app {

/// Runs the frame loop without a window and prints a one-line summary; the exit code.
int RunHeadless(const Options& options);

}  // namespace app
