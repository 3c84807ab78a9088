// crashroads-citybuilder: writes every environment's general level and scenery, the
// hazard prop templates the levels are furnished with, the decoration and the camera
// set-up of the level generator. Paths are relative to the content folder.
//
//   crashroads-citybuilder [--content DIR] [--car FILE] [--networks FILE]
//
// --networks names the road networks' description (default networks/Networks.json).
// --car names the car template copied for every placed car (default
// templates/Car.json); "none", or a file that is not there, makes plain cars like
// the road fixtures'. The output is the same, byte for byte, on every run.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "CityLayout.h"
#include "LevelBuilder.h"
#include "NetworkPlans.h"
#include "PropMaker.h"
#include "SceneryBuilder.h"
#include "game/GameTypes.h"
#include "game/flow/OrbitalCamera.h"
#include "game/levels/LevelGenerator.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/core/CommandLine.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/render/Camera.h"

namespace {

struct Options {
    std::string content = platform::DefaultContentFolder();
    std::string car = "templates/Car.json";
    std::string networks = "networks/Networks.json";
};

const char* const kAbout =
    "  Writes general/*.json and environments/*.json for every network of the networks\n"
    "  file, decoration/*.json, cameras/Portrait.json and the hazard templates under the\n"
    "  content folder (default: the build's content folder).\n";

bool WriteText(const Options& o, const std::string& path, const std::string& text) {
    const std::filesystem::path full = std::filesystem::path(o.content) / path;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    std::string error;
    if (!platform::AtomicFile::Write(full, text, error)) {
        std::fprintf(stderr, "crashroads-citybuilder: %s\n", error.c_str());
        return false;
    }
    return true;
}

// An empty text means the tree could not be written out. It returns before touching the file, so
// an earlier version of it stays as it was.
bool WriteTree(const Options& o, const std::string& path, const platform::Node& root) {
    std::string error;
    const std::string text = platform::ContentWriter::WriteTree(root, nullptr, platform::TypeRegistry::Global(), error, path);
    if (text.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return WriteText(o, path, text);
}

/// The camera the level generator sees through: portrait, tilted down over the target.
std::unique_ptr<platform::Node> CameraSetup() {
    // The one camera set-up: the levels are generated with it and the game scene copies it.
    auto root = std::make_unique<platform::Node>("Main Camera");
    // Steep and narrow, so that a car at the far edge of the view is hardly smaller than
    // one at the near edge: at a wide, shallow angle the far cars shrink to specks.
    root->setPosition({0, 110, -30});
    root->setEulerAngles({75, 0, 0});
    auto& camera = root->AddComponent<platform::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 58.6f;  // 35 degrees across at 9:16
    camera.farClipPlane = 1000;
    root->AddComponent<OrbitalCamera>();
    auto& generator = root->AddChild("LevelGenerator").AddComponent<LevelGenerator>();
    generator.screenSize = {1080, 1920};
    // The game screen's top bar (with the counters hanging below it) covers the top 320
    // of 1920 pixels and the UNDO and REPLAY buttons the bottom 200: the play area is the
    // band between them, and what a level keeps stands a little inside it.
    generator.playHeightRatio = {0.11f, 0.83f};
    generator.widthRatio = {0.06f, 0.94f};
    generator.heightRatio = {0.14f, 0.80f};
    return root;
}

int Run(const Options& o) {
    platform::Statics::ResetAll();
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    RegisterGameTypes(registry);
    platform::AssetDatabase assets(o.content);

    if (!PropMaker::LoadLooks(assets)) {
        std::fprintf(stderr, "crashroads-citybuilder: the scenery materials under materials/ are missing\n");
        return 1;
    }

    const std::vector<std::pair<const char*, std::function<std::unique_ptr<platform::Node>()>>> props = {
        {"templates/TrafficLight.json", [&] { return PropMaker::TrafficLight(assets, CityLayout::kLaneWidth * 0.5f + 1.2f); }},
        {"templates/Pedestrian.json", [] { return PropMaker::Pedestrian({0.85f, 0.3f, 0.25f, 1}); }},
        {"templates/Train.json", [] { return PropMaker::Train(3, {0.15f, 0.35f, 0.75f, 1}); }},
        {"templates/FreightTrain.json", [] { return PropMaker::Train(5, {0.85f, 0.45f, 0.1f, 1}); }},
        {"templates/CrossingSign.json", [] { return PropMaker::CrossingSign(); }},
        {"decoration/RoadWorks.json", [] { return PropMaker::RoadWorks(); }},
        {"decoration/ParkedBus.json", [] { return PropMaker::ParkedBus(); }},
        {"decoration/Crane.json", [] { return PropMaker::Crane(); }},
        {"cameras/Portrait.json", [] { return CameraSetup(); }},
    };
    for (const auto& [path, make] : props) {
        auto node = make();
        // Decoration stands where the catalogue's environments leave room for it.
        if (std::string_view(path) == "decoration/RoadWorks.json") node->setPosition({0, 0, -50});
        if (std::string_view(path) == "decoration/ParkedBus.json") {
            node->setPosition({0, 0.3f, 28 + CityLayout::kLaneWidth + 1.6f});
            node->setEulerAngles({0, 90, 0});
        }
        if (std::string_view(path) == "decoration/Crane.json") node->setPosition({35, 0, 32});
        if (!WriteTree(o, path, *node)) return 1;
    }

    const platform::Node* carTemplate = nullptr;
    std::shared_ptr<platform::Template> car;
    if (o.car != "none") {
        std::ifstream probe(o.content + "/" + o.car);
        if (probe) {
            car = assets.LoadTemplate(o.car);
            if (!car) return 1;  // the loader has said what is wrong
            carTemplate = car->root();
        } else {
            std::fprintf(stderr, "%s is not there: placed cars are plain cars\n", o.car.c_str());
        }
    }

    std::vector<NetworkPlans::Plan> plans;
    {
        std::ifstream file(std::filesystem::path(o.content) / o.networks, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s: cannot read the file\n", o.networks.c_str());
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string error;
        if (!NetworkPlans::Read(text, plans, error)) {
            std::fprintf(stderr, "%s: %s\n", o.networks.c_str(), error.c_str());
            return 1;
        }
    }
    for (const NetworkPlans::Plan& env : plans) {
        LevelBuilder level(env.layout, assets, carTemplate);
        const auto tree = level.Build();
        if (!WriteTree(o, "general/" + env.layout.name + ".json", *tree)) return 1;
        SceneryBuilder scenery(env.layout, env.reserved);
        const auto sceneryTree = scenery.Build();
        if (!WriteTree(o, "environments/" + env.layout.name + ".json", *sceneryTree)) return 1;
        const LevelBuilder::Counts& c = level.counts();
        std::printf("%s: %d junctions, %d slots, %d cars, %d lights, %d crossings, %d pedestrians, %d trains, %d lots\n",
                    env.layout.name.c_str(), c.junctions, c.slots, c.cars, c.lights, c.croswalks, c.pedestrians, c.trains,
                    scenery.buildings());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    platform::CommandLine::ToolAsks asks;
    platform::CommandLine line = platform::CommandLine::ForTool(asks);
    line.Add("--content", {"DIR"}, "the content folder (default: the build's)",
             platform::CommandLine::Value(o.content));
    line.Add("--car", {"FILE"}, "the car template, relative to the content folder (default templates/Car.json)",
             platform::CommandLine::Value(o.car));
    line.Add("--networks", {"FILE"},
             "the road networks, relative to the content folder (default networks/Networks.json)",
             platform::CommandLine::Value(o.networks));
    if (const auto exit = line.ParseForTool(argc, argv, "crashroads-citybuilder", kAbout, asks)) return *exit;
    return Run(o);
}
