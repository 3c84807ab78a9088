#pragma once

#include "app/Options.h"
#include "dev/LevelRun.h"

namespace app {

/// Runs the mode the command line chose, the first of the table whose flags match
/// (the window when none does); the exit code.
int RunChosenMode(const Options& options);

/// The headless level run that `options` ask for (the shipped game scene unless
/// `--scene` names another), starting at `level`.
dev::LevelRun::Setup LevelSetup(const Options& options, int level);

}  // namespace app
