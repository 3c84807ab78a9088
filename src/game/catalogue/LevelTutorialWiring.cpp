/*
 * Builds a level's tutorial as components on a new child node of the level root. Car indices are
 * resolved first, so a bad index fails before the tree is touched. The kind then picks a path: a
 * car tutorial gets its times and target cars, the others get listeners that tie event channels to
 * their phase methods. Both paths fill the node while it is off and switch it on last; a channel
 * failure returns with the node still in the tree, switched off.
 */
#include "game/catalogue/LevelTutorialWiring.h"

#include <memory>
#include <vector>

#include "game/services/GameEvent.h"
#include "game/services/GameEventListener.h"
#include "game/services/GameEventRaiser.h"
#include "game/tutorial/CarTutorial.h"
#include "game/tutorial/SwipeTutorial.h"
#include "game/tutorial/TapAndHoldTutorial.h"
#include "game/tutorial/TapTutorial.h"
#include "game/tutorial/TapTutorialUI.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Node.h"

namespace {

// TapTutorialUI is the fallback for every other string, so an unknown kind raises no error here.
BaseTutorial& AddLevelTutorial(platform::Node& node, const std::string& kind) {
    if (kind == "TapAndHoldTutorial") return node.AddComponent<TapAndHoldTutorial>();
    if (kind == "SwipeTutorial") return node.AddComponent<SwipeTutorial>();
    return node.AddComponent<TapTutorialUI>();
}

}  // namespace

bool LevelTutorialWiring::Add(platform::Node& levelRoot, const LevelCatalogueDescription::Tutorial& tutorial,
                              platform::AssetDatabase& assets, std::string& error) {
    const std::vector<CarWithAI*> cars = levelRoot.GetComponentsInChildren<CarWithAI>(true);
    std::vector<CarWithAI*> targets;
    for (std::int32_t index : tutorial.cars) {
        // With 3 cars, indices 0 to 2 pass, while 3 and -1 fail.
        if (index < 0 || static_cast<std::size_t>(index) >= cars.size()) {
            error = "tutorial: car " + std::to_string(index) + " is not among the level's " +
                    std::to_string(cars.size()) + " cars (counted from 0 in file order)";
            return false;
        }
        targets.push_back(cars[static_cast<std::size_t>(index)]);
    }

    platform::Node& node = levelRoot.AddChild("Tutorial");
    // Switched on once wired: the listeners register with their channels as they wake.
    node.SetActive(false);
    if (tutorial.kind == "CarTutorial") {
        // The tap tutorial first: the car tutorial takes the one on its node when created.
        auto& tap = node.AddComponent<TapTutorial>();
        tap.text1 = tutorial.text1;
        tap.text2 = tutorial.text2;
        // Needs at least one entry in `cars`; with only one, the second target keeps its default.
        tap.targetCar1 = &targets[0]->node();
        if (targets.size() > 1) tap.targetCar2 = &targets[1]->node();
        auto& car = node.AddComponent<CarTutorial>();
        car.appearTime = tutorial.appearTime;
        car.timeStopTime = tutorial.timeStopTime;
        car.secondPhaseTime = tutorial.secondPhaseTime;
        car.targetCar1 = targets[0];
        if (targets.size() > 1) car.targetCar2 = targets[1];
        node.SetActive(true);
        // Channels named for a car tutorial are not read, as this path ends before the loop that
        // wires them.
        return true;
    }

    BaseTutorial& level = AddLevelTutorial(node, tutorial.kind);
    level.text1 = tutorial.text1;
    level.text2 = tutorial.text2;
    // Only the tap-and-hold kind takes a target; for the other level tutorials, car indices are
    // range-checked but otherwise unused.
    if (auto* hold = dynamic_cast<TapAndHoldTutorial*>(&level)) hold->target = &targets[0]->node();
    bool raisesStart = false;
    const std::pair<const std::string*, const char*> phases[] = {
        {&tutorial.start, "StartTutorial"}, {&tutorial.mid, "StartMidPhase"}, {&tutorial.end, "EndTutorial"}};
    for (const auto& [channelPath, method] : phases) {
        if (channelPath->empty()) continue;
        auto channel = assets.Load<GameEvent>(*channelPath);
        if (!channel) {
            error = "tutorial: cannot load the channel '" + *channelPath + "'";
            return false;
        }
        auto& listener = node.AddComponent<GameEventListener>();
        listener.gameEventTuple.events = {channel};
        // The method is bound by name, so renaming one means changing the table above too.
        if (!listener.gameEventTuple.response.Add(level, method)) {
            error = "tutorial: " + tutorial.kind + " declares no call " + method;
            return false;
        }
        // Any of the three phases counts, and two on the level-start channel still give one
        // raiser.
        raisesStart = raisesStart || *channelPath == kLevelStartChannel;
    }
    if (raisesStart) node.AddComponent<GameEventRaiser>().gameEvent = assets.Load<GameEvent>(kLevelStartChannel);
    node.SetActive(true);
    return true;
}
