#include "app/HeadlessRun.h"

#include <cstdio>

#include "app/CarSummary.h"
#include "frontend/window/UiClickRouter.h"
#include "game/GameTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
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
    if (!options.scene.empty()) {
        RegisterGameTypes(platform::TypeRegistry::Global());
        platform::AssetDatabase assets(options.content);
        // The loader has logged what is wrong with the file.
        if (!assets.Instantiate(options.scene, scene)) return 1;
    }
    engine.Run(options.frames, options.frameTime);
    std::printf("headless: frames=%d time=%.2fs seed=%llu nodes=%zu components=%zu routines=%zu\n",
                platform::Time::frameCount(), platform::Time::timeAsDouble(),
                static_cast<unsigned long long>(options.seed), scene.roots().size(), scene.liveComponentCount(),
                platform::Routines::RunningCount());
    for (const std::string& line : CarSummary(scene)) std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace app
