// The crashroads executable: parses the command line and runs the chosen mode.
#include <cstdio>
#include <string>

#include "app/Modes.h"
#include "app/Options.h"
#include "platform/core/Log.h"

// Exit code 2 means the command line was not understood; otherwise the chosen mode's result is
// returned.
int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "crashroads: %s\nrun 'crashroads --help' for the options\n", error.c_str());
        return 2;
    }
    // The first match wins: with both help and version set, just the usage text is printed.
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.optionsTable) {
        std::fputs(app::OptionsTable().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("crashroads %s\n", CRASHROADS_VERSION);
        return 0;
    }
    // Set before the mode starts, so its debug lines reach the terminal from the beginning.
    if (options.verbose) platform::Log::SetTerminalLevel(platform::LogLevel::Debug);
    return app::RunChosenMode(options);
}
