/*
 * Fills the scene with the built-in crash level, then after each frame prints the tap, if there
 * was one, ahead of what the level itself reports. Build has to come first, since Observe and
 * Summary work on the level it filled.
 */
#include "app/CrashLevelMode.h"

#include <cstdio>

#include "dev/CarSummary.h"
#include "dev/TapScript.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace app {

bool CrashLevelMode::Build(HeadlessContext& run) {
    level.Build(run.scene);
    // Taps from the command line replace the default ones entirely; a default that fails to parse
    // is left out without a message.
    if (run.taps.empty())
        for (const std::string& text : dev::CrashScene::DefaultTaps()) {
            dev::TapScript::Tap tap;
            std::string error;
            if (dev::TapScript::Parse(text, tap, error)) run.taps.Add(tap);
        }
    return true;
}

void CrashLevelMode::Observe(HeadlessContext&, const FrameTap& tap) {
    if (tap.tapped) std::printf("t=%.2f tap %s\n", platform::Time::unscaledTimeAsDouble(), tap.tap.c_str());
    level.Observe(stdout);
}

void CrashLevelMode::Summary(HeadlessContext& run) {
    level.PrintSummary(stdout);
    for (const std::string& line : dev::CarSummary(run.scene)) std::printf("%s\n", line.c_str());
}

bool CrashLevelMode::Shows(const platform::LogEntry& entry) const { return entry.message == "CRASH"; }

std::string CrashLevelMode::Stamp() const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "t=%.2f ", static_cast<double>(platform::Time::time()));
    return stamp;
}

}  // namespace app
