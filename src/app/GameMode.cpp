/*
 * Plays the game's scene through a GameRun: Build attaches it and checks the level asked for, then
 * Observe lets it report each frame before it runs an undo.
 */
#include "app/GameMode.h"

#include <cstdio>

#include "dev/TapScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace app {

bool GameMode::Holds(platform::Scene& scene) {
    // The probe is thrown away; Build attaches the mode's own GameRun.
    dev::GameRun probe;
    return probe.Attach(scene);
}

bool GameMode::Build(HeadlessContext& run) {
    game.Attach(run.scene);
    const int level = run.options.level;
    // Levels count from 0: with 10 of them, 9 passes and 10 ends the run with exit code 2 instead
    // of the default 1. A negative level passes too.
    if (level < game.LevelCount()) return true;
    std::fprintf(stderr, "crashroads: --level %d: the scene has %d levels (0 to %d)\n", level, game.LevelCount(),
                 game.LevelCount() - 1);
    code = 2;
    return false;
}

void GameMode::Observe(HeadlessContext& run, const FrameTap& tap) {
    if (tap.tapped)
        std::printf("t=%.2f tap %s%s\n", platform::Time::unscaledTimeAsDouble(), tap.tap.c_str(), tap.clicked.c_str());
    game.Observe(stdout, run.options.level, run.taps.pending());
    // Scripted taps keep to the player's clock: the replay's time is not theirs.
    run.taps.timeOffset += game.RunUndo(stdout, run.engine, run.options.frameTime);
}

bool GameMode::Shows(const platform::LogEntry& entry) const {
    const std::string& text = entry.message;
    // rfind at position 0 looks only at the start, so these are prefix matches.
    return text == "CRASH" || text.rfind("CarTutorial: ", 0) == 0 || text.rfind("Tutorial text: ", 0) == 0;
}

std::string GameMode::Stamp() const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.2f ", platform::Time::unscaledTimeAsDouble());
    return stamp;
}

}  // namespace app
