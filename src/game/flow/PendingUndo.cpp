#include "game/flow/PendingUndo.h"

#include <functional>
#include <utility>

#include "game/flow/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/core/Time.h"

double RunPendingUndo(platform::Engine& engine, float frameTime) {
    UIManager* flow = UIManager::Instance();
    if (!flow || !flow->IsUndoPending()) return 0;
    const double before = platform::Time::unscaledTimeAsDouble();
    // The replayed frames only bring the level back; the player sees where it ends.
    std::function<void()> render = std::move(engine.render);
    engine.render = nullptr;
    flow->ServicePendingUndo([&engine](float delta) { engine.Frame(delta); }, frameTime);
    engine.render = std::move(render);
    return platform::Time::unscaledTimeAsDouble() - before;
}
