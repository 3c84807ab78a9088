// crashroads-levelgen: loads a general level and a camera set-up, trims the level
// to what the camera shows with LevelGenerator::GenerateLevel and writes the result
// as a level template. Paths are relative to the content folder, as in the game.
//
//   crashroads-levelgen --level FILE --camera FILE --out FILE
//       [--content DIR] [--cars N] [--lights N] [--croswalks N] [--seed N]
//       [--lights-parent PATH] [--croswalks-parent PATH] [--slots-parent PATH]
//   (one count and one parent option per hazard kind, see HazardKinds())
//   crashroads-levelgen --catalogue FILE [--content DIR] [--only N] [--camera FILE]
//
// The catalogue mode generates every level of a catalogue description (see
// LevelCatalogueDescription), each framed as the game frames it; --only builds one
// level (numbered from 1), --camera replaces the description's camera template.
//
// The camera file is a template whose root carries a Camera; a LevelGenerator on a
// child node (it switches its own node off) gives the screen test's size and band. The
// parents are node paths under the level's root (defaults "TrafficLights", "Croswalks",
// "Slots").

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "game/GameTypes.h"
#include "game/catalogue/LevelCatalogueBuilder.h"
#include "game/catalogue/LevelCatalogueDescription.h"
#include "game/levels/HazardKind.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/render/Camera.h"

namespace {

struct Options {
    std::string content = platform::DefaultContentFolder();
    std::string level, camera, out;
    std::string catalogue;
    int only = 0;
    int cars = 10;
    HazardCounts hazards;
    HazardParents hazardParents;
    unsigned long long seed = 1;
    std::string slotsParent = "Slots";
};

const char* const kAbout =
    "  Trims a general level to the camera's view and writes it as a level template\n"
    "  (--level, --camera and --out), or generates every level of a catalogue description\n"
    "  (--catalogue).\n";

/// A whole number from `least`: "<flag> needs a whole number, not 'v'" otherwise.
std::function<bool(const std::string&, std::string&)> Count(const std::string& flag, long long least,
                                                            std::function<void(long long)> keep) {
    return [flag, least, keep](const std::string& v, std::string& error) {
        long long n = 0;
        if (!platform::CommandLine::ReadWhole(v, n) || n < least || n > 1000000000) {
            error = flag + " needs a whole number, not '" + v + "'";
            return false;
        }
        keep(n);
        return true;
    };
}

platform::CommandLine Table(Options& o, platform::CommandLine::ToolAsks& asks) {
    using platform::CommandLine;
    CommandLine line = CommandLine::ForTool(asks);
    line.Add("--content", {"DIR"}, "the folder paths are relative to (default: the build's content folder)",
             CommandLine::Value(o.content));
    line.Add("--level", {"FILE"}, "the general level to trim", CommandLine::Value(o.level));
    line.Add("--camera", {"FILE"}, "the camera template (with --catalogue: another than the description's)",
             CommandLine::Value(o.camera));
    line.Add("--out", {"FILE"}, "the level template written", CommandLine::Value(o.out));
    line.Add("--catalogue", {"FILE"}, "generates every level of this catalogue description",
             CommandLine::Value(o.catalogue));
    line.Add("--only", {"N"}, "with --catalogue: level N alone, counted from 1",
             CommandLine::Whole(o.only, 1, 1000000, "--only needs a level number from 1"));
    line.Add("--cars", {"N"}, "cars in the level (default 10)",
             Count("--cars", -1000000, [&o](long long n) { o.cars = static_cast<int>(n); }));
    for (const HazardKind& kind : HazardKinds()) {
        const std::string key = kind.key;
        line.Add("--" + key, {"N"}, key + " kept: 0 removes them all, -1 keeps every visible one",
                 Count("--" + key, -1000000, [&o, key](long long n) { o.hazards[key] = static_cast<int>(n); }));
        line.Add("--" + key + "-parent", {"PATH"}, "the node the " + key + " hang under",
                 [&o, key](const std::string& v, std::string&) {
                     o.hazardParents[key] = v;
                     return true;
                 });
    }
    line.Add("--seed", {"N"}, "seed of the random source (default 1)",
             Count("--seed", 0, [&o](long long n) { o.seed = static_cast<unsigned long long>(n); }));
    line.Add("--slots-parent", {"PATH"}, "the node the road slots hang under (default Slots)",
             CommandLine::Value(o.slotsParent));
    return line;
}

/// What the options ask for must fit together; false with `error` set otherwise.
bool Check(const Options& o, std::string& error) {
    if (!o.catalogue.empty()) {
        if (!o.level.empty() || !o.out.empty()) {
            error = "--catalogue takes the levels from the description, not from --level and --out";
            return false;
        }
        return true;
    }
    if (o.only != 0) {
        error = "--only needs --catalogue";
        return false;
    }
    if (o.level.empty() || o.camera.empty() || o.out.empty()) {
        error = "--level, --camera and --out are needed";
        return false;
    }
    return true;
}

int Run(const Options& o) {
    platform::Statics::ResetAll();
    platform::Random::InitState(static_cast<std::uint64_t>(o.seed));
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    RegisterGameTypes(registry);
    platform::Scene scene;
    platform::AssetDatabase assets(o.content);

    platform::Node* cameraRoot = assets.Instantiate(o.camera, scene);
    if (!cameraRoot) return 1;  // the loader has said what is wrong
    auto* camera = cameraRoot->GetComponentInChildren<platform::Camera>();
    if (!camera) {
        std::fprintf(stderr, "%s: the camera set-up holds no Camera\n", o.camera.c_str());
        return 1;
    }
    camera->isMain = true;

    platform::Node* level = assets.Instantiate(o.level, scene);
    if (!level) return 1;
    auto* content = level->GetComponent<LevelContent>();
    if (!content) {
        std::fprintf(stderr, "%s: the level's root carries no LevelContent\n", o.level.c_str());
        return 1;
    }

    LevelGenerator* generator = cameraRoot->GetComponentInChildren<LevelGenerator>(true);
    if (!generator) generator = &scene.CreateNode("LevelGenerator").AddComponent<LevelGenerator>();
    LevelCatalogueBuilder::Trim(*generator, *content, *level, o.cars, o.hazards, o.hazardParents, o.slotsParent);

    std::string error;
    const std::string text = platform::ContentWriter::WriteTree(*level, nullptr, registry, error, o.out);
    if (text.empty()) {
        std::fprintf(stderr, "%s: %s\n", o.out.c_str(), error.c_str());
        return 1;
    }
    const std::string path = o.content + "/" + o.out;
    std::string writeError;
    if (!platform::AtomicFile::Write(path, text, writeError)) {
        std::fprintf(stderr, "crashroads-levelgen: %s\n", writeError.c_str());
        return 1;
    }
    std::printf("%s: %zu cars, %zu spawners\n", o.out.c_str(), scene.FindObjectsOfType<CarWithAI>().size(),
                content->Spawners.size());
    return 0;
}

int RunCatalogue(const Options& o) {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    RegisterGameTypes(registry);
    LevelCatalogueDescription description;
    std::string error;
    if (!LevelCatalogueDescription::Load(o.content, o.catalogue, registry, description, error)) {
        std::fprintf(stderr, "crashroads-levelgen: %s\n", error.c_str());
        return 1;
    }
    const LevelCatalogueBuilder builder(o.content, description, registry, o.camera);
    if (!builder.Run(o.only, stdout, error)) {
        std::fprintf(stderr, "crashroads-levelgen: %s: %s\n", o.catalogue.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    platform::CommandLine::ToolAsks asks;
    const platform::CommandLine line = Table(options, asks);
    if (const auto exit = line.ParseForTool(argc, argv, "crashroads-levelgen", kAbout, asks)) return *exit;
    std::string error;
    if (!Check(options, error)) {
        std::fprintf(stderr, "crashroads-levelgen: %s\n", error.c_str());
        return 2;
    }
    // Errors (the generator's "No GeneralLevel selected.", content faults) go to stderr.
    platform::Log::SetSink([](const platform::LogEntry& entry) {
        if (entry.level == platform::LogLevel::Error) std::fprintf(stderr, "%s\n", entry.message.c_str());
    });
    return options.catalogue.empty() ? Run(options) : RunCatalogue(options);
}
