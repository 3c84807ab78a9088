// crashroads-scene: writes the game scene scenes/Game.json from what the
// other tools and the catalogue have made, together with the content only the
// scene uses (interface pictures under ui/, currency/Gold.json,
// templates/LevelButton.json). Paths are relative to the content folder.
//
//   crashroads-scene [--content DIR] [--catalogue FILE] [--bodies DIR] [--skins DIR] [--truck FILE]
//       [--car FILE] [--out FILE] [--unlock-every N]
//
// Every file but the truck in the bodies folder is a car skin and a body the cars on
// the road take, in file-name order; the first is the free one. The skins folder adds
// skins only the skins screen offers. The skins unlock spread evenly over the
// catalogue unless --unlock-every says otherwise. Output is the same bytes on every run.

#include <cstdio>
#include <string>

#include "SceneBuilder.h"
#include "game/GameTypes.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"

namespace {

const char* const kAbout = "  Writes the game scene (default scenes/Game.json) and the interface content it uses.\n";

platform::CommandLine Table(SceneBuilder::Options& o, platform::CommandLine::ToolAsks& asks) {
    using platform::CommandLine;
    CommandLine line = CommandLine::ForTool(asks);
    line.Add("--content", {"DIR"}, "the content folder (default: the build's)", CommandLine::Value(o.content));
    line.Add("--catalogue", {"FILE"}, "the level catalogue (default levels/Catalogue.json)",
             CommandLine::Value(o.catalogue));
    line.Add("--bodies", {"DIR"}, "the road bodies (default bodies)", CommandLine::Value(o.bodies));
    line.Add("--skins", {"DIR"}, "the further skins (default skins)", CommandLine::Value(o.skins));
    line.Add("--truck", {"FILE"}, "the truck body (default bodies/Truck.json)", CommandLine::Value(o.truck));
    line.Add("--car", {"FILE"}, "the car template (default templates/Car.json)", CommandLine::Value(o.car));
    line.Add("--out", {"FILE"}, "the scene written (default scenes/Game.json)", CommandLine::Value(o.out));
    line.Add("--unlock-every", {"N"},
             "levels between two skins' unlocks (default: the skins spread evenly over "
             "the catalogue's levels)",
             CommandLine::Whole(o.unlockEvery, 1, 1000, "--unlock-every needs a whole number from 1 to 1000"));
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    SceneBuilder::Options options;
    platform::CommandLine::ToolAsks asks;
    if (const auto exit = Table(options, asks).ParseForTool(argc, argv, "crashroads-scene", kAbout, asks)) return *exit;
    std::string error;
    platform::Statics::ResetAll();
    platform::Random::InitState(1);
    RegisterGameTypes(platform::TypeRegistry::Global());
    // Any error the loader or the copier reports makes the scene unfit to ship.
    std::string logged;
    platform::Log::SetSink([&logged](const platform::LogEntry& entry) {
        if (entry.level == platform::LogLevel::Error && logged.empty()) logged = entry.message;
    });
    SceneBuilder builder(options);
    const bool ok = builder.Run(error);
    platform::Log::SetSink({});
    if (!ok || !logged.empty()) {
        std::fprintf(stderr, "crashroads-scene: %s\n", ok ? logged.c_str() : error.c_str());
        return 1;
    }
    std::printf("crashroads-scene: wrote %s/%s\n", options.content.c_str(), options.out.c_str());
    return 0;
}
