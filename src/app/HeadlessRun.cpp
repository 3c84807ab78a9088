#include "app/HeadlessRun.h"

#include <cstdio>

#include "frontend/window/UiClickRouter.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/routine/Routine.h"

namespace app {

int RunHeadless(const Options& options) {
    platform::Statics::ResetAll();
    platform::Random::InitState(options.seed);
    platform::Scene scene;
    platform::Engine engine(scene);
    engine.pollInput = [&] { frontend::UiClickRouter::Route(scene); };
    engine.Run(options.frames, options.frameTime);
    std::printf("headless: frames=%d time=%.2fs seed=%llu nodes=%zu components=%zu routines=%zu\n",
                platform::Time::frameCount(), platform::Time::timeAsDouble(),
                static_cast<unsigned long long>(options.seed), scene.roots().size(), scene.liveComponentCount(),
                platform::Routines::RunningCount());
    return 0;
}

}  // namespace app
