#pragma once

#include "app/Options.h"

namespace app {

/// Renders the scene offscreen (surfaceless EGL, no display needed) after
/// `options.time` seconds of fixed-step frames and writes `options.screenshot`; the exit code.
int RunScreenshot(const Options& options);

}  // namespace app
