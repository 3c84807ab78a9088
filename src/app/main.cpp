// The crashroads executable: parses the command line and runs the chosen mode.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "app/BotRun.h"
#include "app/HeadlessRun.h"
#include "app/LevelCheck.h"
#include "app/ReplayRun.h"
#include "app/ScreenshotRun.h"
#include "app/StdinPlay.h"
#include "app/WindowRun.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "crashroads: %s\nrun 'crashroads --help' for the options\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("crashroads %s\n", CRASHROADS_VERSION);
        return 0;
    }
    if (options.verbose) platform::Log::SetTerminalLevel(platform::LogLevel::Debug);
    if (!options.screenshot.empty()) return app::RunScreenshot(options);
    if (options.headless && !options.replay.empty()) return app::RunReplay(options);
    if (options.headless && options.playStdin) return app::RunStdinPlay(options);
    if (options.headless && options.check) return app::RunLevelCheck(options);
    if (options.headless && options.bot) return app::RunBot(options);
    if (options.headless) return app::RunHeadless(options);
    return app::RunWindow(options);
}
