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
#include <cstdlib>
#include <string>
#include <string_view>

#include "SceneBuilder.h"
#include "game/GameTypes.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"

namespace {

const char* const kUsage =
    "usage: crashroads-scene [--content DIR] [--catalogue FILE] [--bodies DIR] [--skins DIR] [--truck FILE]\n"
    "         [--car FILE] [--out FILE] [--unlock-every N]\n"
    "  Writes the game scene (default scenes/Game.json) and the interface content it uses.\n"
    "  Defaults: --content the build's content folder, --catalogue levels/Catalogue.json\n"
    "            --bodies bodies --skins skins --truck bodies/Truck.json --car templates/Car.json\n"
    "            (the skins spread evenly over the catalogue's levels)\n";

bool Parse(int argc, char** argv, SceneBuilder::Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return false;
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        const std::string v = argv[++i];
        if (arg == "--content") o.content = v;
        else if (arg == "--catalogue") o.catalogue = v;
        else if (arg == "--bodies") o.bodies = v;
        else if (arg == "--skins") o.skins = v;
        else if (arg == "--truck") o.truck = v;
        else if (arg == "--car") o.car = v;
        else if (arg == "--out") o.out = v;
        else if (arg == "--unlock-every") {
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end != '\0' || n < 1 || n > 1000) {
                error = "--unlock-every needs a whole number from 1 to 1000, not '" + v + "'";
                return false;
            }
            o.unlockEvery = static_cast<int>(n);
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SceneBuilder::Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "crashroads-scene: %s\n", error.c_str());
        std::fputs(kUsage, error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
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
