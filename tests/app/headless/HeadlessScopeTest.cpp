// Whichever way a headless run ends, it leaves the process as it found it: the log sink
// back, no input source, no routine still waiting.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "app/Options.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/routine/Routine.h"

namespace {

TEST(HeadlessRun, RestoresTheLogInputAndRoutinesOnEveryWayOut) {
    struct Case {
        const char* what;
        int exitCode;
        void (*set)(app::Options&);
    };
    for (const Case& c : {
             Case{"a played road scene", 0, [](app::Options& o) { o.roads = true; }},
             Case{"a tap on a car the scene lacks", 1,
                  [](app::Options& o) {
                      o.roads = true;
                      o.taps = {"0.1:NoSuchCar"};
                  }},
             Case{"a game played", 0, [](app::Options& o) { o.level = 0; }},
             Case{"a scene file that cannot be read", 1, [](app::Options& o) { o.scene = "scenes/NoSuch.json"; }},
             // The game scene is loaded, its levels' routines started, before --level is refused.
             Case{"a level past the catalogue", 2, [](app::Options& o) { o.level = 100000; }},
         }) {
        SCOPED_TRACE(c.what);
        app::Options options;
        options.headless = true;
        options.frames = 30;
        c.set(options);
        platform::LogCapture capture;
        EXPECT_EQ(app::RunHeadless(options), c.exitCode);
        EXPECT_EQ(platform::Input::source(), nullptr);
        EXPECT_EQ(platform::Routines::RunningCount(), 0u);
        platform::Log::Info("after the run");
        EXPECT_TRUE(capture.Contains("after the run")) << "the run's own log sink outlived it";
    }
}

}  // namespace
