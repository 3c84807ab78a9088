#pragma once

#include <string>

namespace testing_support {

/// The built `crashroads` executable run as a child, for tests of its modes.
struct GameProcess {
    /// Everything the run printed (stdout and stderr) and its exit code.
    struct Output {
        std::string text;
        int exitCode = -1;
    };
    /// Runs `crashroads` with `arguments` (already shell-quoted) from the source folder.
    static Output Run(const std::string& arguments);
    /// The same from the working folder `folder`.
    static Output RunIn(const std::string& folder, const std::string& arguments);
};

}  // namespace testing_support
