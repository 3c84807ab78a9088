#include "app/ReplayRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Modes.h"
#include "dev/LevelRun.h"
#include "dev/ReplayFile.h"
#include "dev/TapScript.h"
#include "platform/core/Screen.h"

namespace app {

using dev::LevelRun;
using dev::ReplayFile;
using dev::TapScript;

int RunReplay(const Options& options) {
    ReplayFile replay;
    std::string error;
    if (!replay.Read(options.replay, error)) {
        std::fprintf(stderr, "crashroads: %s\n", error.c_str());
        return 2;
    }
    LevelRun run;
    // A data folder keeps what the win earned (its stars): the taps decide the result, not the save.
    LevelRun::Setup setup = LevelSetup(options, replay.level);
    setup.scene = replay.scene;
    setup.seed = replay.seed;
    if (!run.Load(setup, error)) {
        std::fprintf(stderr, "crashroads: %s: %s\n", options.replay.c_str(), error.c_str());
        return 2;
    }
    // Screen points only mean the same car at the size they were taken at.
    if (replay.width != platform::Screen::width() || replay.height != platform::Screen::height()) {
        std::fprintf(stderr, "crashroads: %s: taps recorded at %dx%d, the headless game is %dx%d\n",
                     options.replay.c_str(), replay.width, replay.height, platform::Screen::width(),
                     platform::Screen::height());
        return 2;
    }
    TapScript script;
    double last = 0;
    for (const TapScript::Tap& tap : replay.taps) {
        script.Add(tap);
        last = std::max(last, tap.time);
    }
    // Long enough for the out-of-moves grace after the last tap, and then some.
    const LevelRun::Result result =
        run.Play(script, last + 60, [&script](double start) { script.timeOffset = start; }, nullptr);
    std::printf("replay: LEVEL %d (index %d): %s\n", replay.level + 1, replay.level, LevelRun::Describe(result).c_str());
    const bool same = result.ended && result.won == replay.expectWin && result.movesUsed == replay.expectMoves &&
                      result.crashes == replay.expectCrashes &&
                      std::fabs(result.time - replay.expectTime) < 0.5 * setup.frameTime + 0.001;
    if (!same) {
        std::printf("replay: differs from the expected %s, moves %d, crashes %d, time %.2f s\n",
                    replay.expectWin ? "win" : "loss", replay.expectMoves, replay.expectCrashes, replay.expectTime);
        return 1;
    }
    std::printf("replay: as expected\n");
    return 0;
}

}  // namespace app
