/*
 * Matches the options against a table of modes and runs the first that fits, or the window when
 * none does. The small functions ahead of the table turn the options into what the dev players
 * take, with LevelSetup doing the part that bot and stdin play share.
 */
#include "app/Modes.h"

#include "app/HeadlessRun.h"
#include "app/ReplayRun.h"
#include "app/ScreenshotRun.h"
#include "app/WindowRun.h"
#include "dev/BotRun.h"
#include "dev/LevelCheck.h"
#include "dev/StdinPlay.h"

namespace app {

namespace {

int RunBotMode(const Options& options) {
    // With level -1 the setup starts at 0, but the bot still receives -1 and can tell the two
    // cases apart.
    return dev::RunBot(LevelSetup(options, options.level >= 0 ? options.level : 0), options.level);
}

int RunStdinMode(const Options& options) {
    return dev::RunStdinPlay(LevelSetup(options, options.level >= 0 ? options.level : 0), options.observe);
}

int RunCheckMode(const Options& options) {
    // Starts from the checker's own settings; the four fields set below are overwritten by the
    // general options.
    dev::CheckSettings settings = options.checker;
    settings.content = options.content;
    settings.scene = options.scene;
    settings.seed = options.seed;
    settings.frameTime = options.frameTime;
    return dev::RunLevelCheck(settings);
}

// The entry that tests headless alone has to stay last, since it would also match every other
// headless player.
struct Mode {
    bool (*chosen)(const Options&);
    int (*run)(const Options&);
};

// In order of precedence: a screenshot wins over --headless, a replay over the other
// headless players; the plain headless game takes what is left.
constexpr Mode kModes[] = {
    {[](const Options& o) { return !o.screenshot.empty(); }, RunScreenshot},
    {[](const Options& o) { return o.headless && !o.replay.empty(); }, RunReplay},
    {[](const Options& o) { return o.headless && o.playStdin; }, RunStdinMode},
    {[](const Options& o) { return o.headless && o.check; }, RunCheckMode},
    {[](const Options& o) { return o.headless && o.bot; }, RunBotMode},
    {[](const Options& o) { return o.headless; }, RunHeadless},
};

}  // namespace

// Takes level as given; the callers above turn a negative one into 0 first.
dev::LevelRun::Setup LevelSetup(const Options& options, int level) {
    dev::LevelRun::Setup setup;
    setup.content = options.content;
    setup.scene = options.scene.empty() ? kGameScene : options.scene;
    setup.level = level;
    setup.seed = options.seed;
    setup.frameTime = options.frameTime;
    setup.data = options.data;
    setup.collector = options.collector;
    return setup;
}

int RunChosenMode(const Options& options) {
    for (const Mode& mode : kModes)
        if (mode.chosen(options)) return mode.run(options);
    // Reached with neither a screenshot nor headless; a replay, bot or check asked for without
    // headless comes here too.
    return RunWindow(options);
}

}  // namespace app
