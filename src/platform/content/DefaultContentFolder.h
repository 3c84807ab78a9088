#pragma once

#include <string>

namespace platform {

/// The content folder the build writes (the tools' output with copies of the authored
/// files): where the game, its tools and the tests look when no `--content` is given.
std::string DefaultContentFolder();

}  // namespace platform
