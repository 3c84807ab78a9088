#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/road/Direction.h"
#include "platform/core/Ref.h"

namespace platform {
class Node;
class Scene;
class SplinePath;
class Template;
}  // namespace platform

class CarSlot;
class CarWithAI;
class LevelContent;

namespace dev {

/// The built-in crash level of headless runs (`--crash-level`), made in code: one
/// junction in view with an approach from the west (a source, so its traffic flows
/// across) and one from the south (held), off-screen spawners feeding both, exits
/// leaving the view on every side, a ground, the level content with its spawn loop,
/// the generator, the flow objects, a body catalogue and the template spawned cars
/// are copied from.
///
/// Cars: Lead and Follow come in from the west, Follow behind; Waiter holds at the
/// south approach; EastLeaver and NorthLeaver are on their way out of the view.
/// Its default taps stop Lead in the junction (Follow, sent after it, runs into it)
/// and then send Waiter north into the wreck.
class CrashScene {
public:
    static constexpr int vehicleLayer = 8;

    void Build(platform::Scene& scene);
    /// "T:CAR" taps used when the command line gives none.
    static std::vector<std::string> DefaultTaps();

    /// Notes spawns and exits after a frame, naming spawned cars Spawned1, Spawned2...
    void Observe(std::FILE* out);
    /// The run's summary: crashes counted, parts thrown, cars spawned and exited.
    void PrintSummary(std::FILE* out) const;

private:
    CarWithAI& AddCar(platform::Scene& scene, platform::Node& parent, const std::string& name,
                      platform::SplinePath* road, double percent, std::vector<Direction> route);
    /// A car node as the template and the placed cars have it, body not included.
    static std::unique_ptr<platform::Node> MakeCarNode(const std::string& name);
    static std::unique_ptr<platform::Node> MakeBody();

    std::shared_ptr<platform::Template> carTemplate;
    std::shared_ptr<platform::Template> bodyTemplate;
    platform::Ref<LevelContent> level;
    struct Seen {
        platform::Ref<CarWithAI> car;
        std::string name;
        bool crashed = false;
    };
    std::vector<Seen> seen;
    int spawned = 0;
    int exited = 0;
    int startOutside = 0;
};

}  // namespace dev
