/*
 * Turns the entries of a catalogue description into level files. Run builds the chosen levels one
 * after another in memory and writes them once the last has succeeded. Build loads the camera
 * template and the environment's general level into a new scene, frames the camera, trims the
 * level, copies the entry's settings onto it and serialises its root. The camera has to be placed
 * before Trim, and the settings, the tutorial and the counts come after it, when the level has its
 * final content.
 */
#include "game/catalogue/LevelCatalogueBuilder.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "game/catalogue/LevelTutorialWiring.h"
#include "game/flow/OrbitalCamera.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentWriter.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/math/Ray.h"
#include "platform/render/Camera.h"

namespace {

/// Puts the screen size back when a build ends, however it ends.
class ScreenSizeScope {
public:
    // The old layout is read in the initialiser list, before SetSize in the body replaces it.
    ScreenSizeScope(int width, int height) : old(platform::Screen::layout()) {
        platform::Screen::SetSize(width, height);
    }
    ~ScreenSizeScope() { platform::Screen::SetLayout(old); }
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;

private:
    platform::ScreenLayout old;
};

bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // The error code keeps create_directories from throwing. Its value is not read, so a folder
    // that cannot be made shows up through the write that follows.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return platform::AtomicFile::Write(path, text, error);
}

}  // namespace

// The description and the registry are held by reference, so both must outlive the builder.
LevelCatalogueBuilder::LevelCatalogueBuilder(std::string contentFolder, const LevelCatalogueDescription& theDescription,
                                             const platform::TypeRegistry& theRegistry, std::string cameraTemplate)
    : content(std::move(contentFolder)),
      description(theDescription),
      registry(theRegistry),
      camera(cameraTemplate.empty() ? theDescription.cameraTemplate : std::move(cameraTemplate)) {}

void LevelCatalogueBuilder::FrameLevel(platform::Camera& cam, OrbitalCamera& orbit, platform::Node& target, float zoom,
                                       float fov, platform::Node* startPos) {
    orbit.Init(&target, zoom, startPos);
    // The placement every frame of play makes; input is open while a level runs.
    const bool blocked = TrafficController::IsInputsBlocked;
    // The flag is static and shared with play, so the caller's value is put back after this one
    // update.
    TrafficController::IsInputsBlocked = false;
    orbit.LateUpdate();
    TrafficController::IsInputsBlocked = blocked;
    cam.fieldOfView = LevelContent::VerticalFieldOfView(fov, cam.aspect());
}

void LevelCatalogueBuilder::CentreInPlayArea(platform::Camera& cam, OrbitalCamera& orbit, platform::Node& target,
                                             const LevelGenerator& generator) {
    // The two ratios are heights in the viewport, from 0 to 1. Edges of 0.2 and 1 give a middle of
    // 0.6; edges of 0 and 1 give 0.5, the centre of the screen, and nothing has to move.
    const float middle = (generator.playHeightRatio.x + generator.playHeightRatio.y) * 0.5f;
    if (middle == 0.5f) return;
    const platform::Ray ray = cam.ViewportPointToRay({0.5f, middle});
    if (ray.direction.y >= 0) return;  // a camera that does not look down frames no ground
    const glm::vec3 wanted = target.position();
    // Where the ray meets the horizontal plane at the target's height. From a height of 20 with
    // direction.y = -0.8 and a target at 0, the distance is -20 / -0.8 = 25. If that point has x =
    // 3 while the level was framed on x = 0, the target moves to x = -3 and the picture follows
    // it.
    const glm::vec3 shown = ray.GetPoint((wanted.y - ray.origin.y) / ray.direction.y);
    // The camera keeps its pose relative to the target, so the picture shifts with it.
    target.setPosition(wanted + glm::vec3(wanted.x - shown.x, 0, wanted.z - shown.z));
    const bool blocked = TrafficController::IsInputsBlocked;
    TrafficController::IsInputsBlocked = false;
    // The orbital camera must already follow this target, as FrameLevel arranges through Init;
    // otherwise this update would not carry the shift into the camera.
    orbit.LateUpdate();
    TrafficController::IsInputsBlocked = blocked;
}

bool LevelCatalogueBuilder::Build(std::size_t index, Result& out, std::string& error) const {
    // The index has to be in range, since at() throws otherwise; Run passes only indices below the
    // number of levels.
    const LevelCatalogueDescription::Level& level = description.levels.at(index);
    const std::string where = "level " + std::to_string(index + 1) + " (" + level.file + "): ";
    if (camera.empty()) {
        error = where + "no camera template: the description names no cameraTemplate and none was given";
        return false;
    }
    const LevelCatalogueDescription::Environment& env =
        description.environments.at(static_cast<std::size_t>(level.environment));

    ScreenSizeScope screen(screenWidth, screenHeight);
    platform::Statics::ResetAll();
    // Seeded before the first template is loaded, so random numbers drawn while loading belong to
    // the level's own sequence too.
    platform::Random::InitState(level.seed);
    // Capturing starts before the first Instantiate, because cannotLoad looks here for the reason
    // of a failed load.
    platform::LogCapture log;
    // Any error logged while building fails the level: a level that loads with a
    // fault would fail the same way in play.
    auto fail = [&](const std::string& what) {
        error = where + what;
        return false;
    };
    // Gives the first captured error, or an empty string when there is none; entries of other
    // levels do not count.
    auto logged = [&]() -> std::string {
        for (const platform::LogEntry& entry : log.Entries())
            if (entry.level == platform::LogLevel::Error) return entry.message;
        return {};
    };
    auto cannotLoad = [&](const std::string& file) {
        const std::string message = logged();
        return fail(message.empty() ? file + ": cannot load the template" : message);
    };

    platform::Scene scene;
    platform::AssetDatabase assets(content, registry);

    platform::Node* cameraRoot = assets.Instantiate(camera, scene);
    if (!cameraRoot) return cannotLoad(camera);
    auto* cam = cameraRoot->GetComponentInChildren<platform::Camera>();
    OrbitalCamera* orbit = cam ? cam->node().GetComponent<OrbitalCamera>() : nullptr;
    LevelGenerator* generator = cameraRoot->GetComponentInChildren<LevelGenerator>(true);
    if (!cam || !orbit || !generator)
        return fail(camera +
                    ": the camera template needs a Camera with an OrbitalCamera on its node and a "
                    "LevelGenerator below it");
    cam->isMain = true;

    platform::Node* root = assets.Instantiate(env.general, scene);
    if (!root) return cannotLoad(env.general);
    auto* general = root->GetComponent<LevelContent>();
    if (!general) return fail(env.general + ": the general level's root carries no LevelContent");

    // The target is a child of the level's root, so it is written with the level and the
    // cameraTarget reference set further down stays inside the written tree.
    platform::Node& target = root->AddChild("CameraTarget");
    target.setPosition(level.cameraTarget);
    FrameLevel(*cam, *orbit, target, level.camZoom, level.camFov, general->camStartPos.get());
    CentreInPlayArea(*cam, *orbit, target, *generator);

    Trim(*generator, *general, *root, level.cars, level.hazards, env.hazardParents, env.slotsParent);

    // Copied after Trim, so the entry's values replace whatever these fields held in the general
    // level or after generation.
    general->MoveCount = level.MoveCount;
    general->TargetCrash = level.TargetCrash;
    general->GameMode = level.GameMode;
    general->levelTime = level.levelTime;
    general->maxCarsOnRoad = level.maxCarsOnRoad;
    general->EnvironmentIndex = level.environment;
    general->IncludeIndices = level.IncludeIndices;
    general->OutIndices = level.OutIndices;
    general->camZoom = level.camZoom;
    general->camFov = level.camFov;
    general->cameraTarget.Reset(&target);
    if (!level.tutorial.kind.empty()) {
        std::string why;
        // Added after Trim, so the wiring works on the level as generation left it.
        if (!LevelTutorialWiring::Add(*root, level.tutorial, assets, why)) return fail(why);
    }

    // Trim returns nothing, so the captured log is how a fault in generation reaches this
    // function.
    if (const std::string message = logged(); !message.empty()) return fail(message);
    std::string writeError;
    out.text = platform::ContentWriter::WriteTree(*root, nullptr, registry, writeError, level.file);
    // An empty text means that writing the tree failed, with the reason in writeError.
    if (out.text.empty()) return fail(writeError);
    // Counted in the finished tree: level.cars is only the maximum given to the generator, so the
    // two numbers can differ.
    out.cars = root->GetComponentsInChildren<CarWithAI>().size();
    out.spawners = general->Spawners.size();
    for (const HazardKind& kind : HazardKinds()) out.hazards[kind.key] = kind.CountIn(*root);
    return true;
}

bool LevelCatalogueBuilder::Run(int only, std::FILE* progress, std::string& error) const {
    const std::size_t count = description.levels.size();
    // With 40 levels, 0 selects all of them, 1 to 40 select one, and -1 and 41 are refused. The
    // negative test comes first, as the cast would turn -1 into a huge number.
    if (only < 0 || static_cast<std::size_t>(only) > count) {
        error = "--only " + std::to_string(only) + ": the catalogue has levels 1 to " + std::to_string(count);
        return false;
    }
    // The index travels with its result, because positions differ when one level is chosen: for
    // only = 5 the first result belongs to levels[4].
    std::vector<std::pair<std::size_t, Result>> built;
    for (std::size_t i = 0; i < count; ++i) {
        if (only > 0 && i + 1 != static_cast<std::size_t>(only)) continue;
        Result result;
        if (!Build(i, result, error)) return false;
        if (progress)
            std::fprintf(progress, "level %zu/%zu %s: %zu cars, %zu spawners, %s\n", i + 1, count,
                         description.levels[i].file.c_str(), result.cars, result.spawners,
                         HazardSummary(result.hazards).c_str());
        built.emplace_back(i, std::move(result));
    }
    for (const auto& [i, result] : built) {
        const std::string& file = description.levels[i].file;
        std::string why;
        if (!WriteWhole(std::filesystem::path(content) / file, result.text, why)) {
            error = "level " + std::to_string(i + 1) + " (" + file + "): " + why;
            // Levels written before this failure stay on disk; all-or-nothing holds for building,
            // not for the writes as a group.
            return false;
        }
    }
    return true;
}

void LevelCatalogueBuilder::Trim(LevelGenerator& generator, LevelContent& general, platform::Node& root, int cars,
                                 const HazardCounts& hazards, const HazardParents& hazardParents,
                                 const std::string& slotsParent) {
    generator.maxCarCount = cars;
    LevelGeneratorSetup setup;
    setup.LevelContent.Reset(&general);
    for (const HazardKind& kind : HazardKinds()) {
        const auto count = hazards.find(kind.key);
        // maxCount points to a member of the generator and parent to one of the setup, so one
        // table row fills both. A kind missing from the map gets a maximum of 0; a count that is
        // present is passed on unchanged, -1 included.
        generator.*kind.maxCount = count == hazards.end() ? 0 : count->second;
        const auto parent = hazardParents.find(kind.key);
        (setup.*kind.parent).Reset(root.Find(parent == hazardParents.end() ? kind.defaultParent : parent->second));
    }
    platform::Node* slots = root.Find(slotsParent);
    setup.slotParent.Reset(slots ? slots : &root);
    // The generator's own list is replaced by this one setup, so 0 is the only valid index.
    generator.environments = {setup};
    generator.environmentIndex = 0;
    generator.GenerateLevel();
}

std::string LevelCatalogueBuilder::HazardSummary(const std::map<std::string, std::size_t>& kept) {
    std::string text;
    // Walks the table rather than the map, so the order is fixed and a kind without an entry still
    // shows, as 0.
    for (const HazardKind& kind : HazardKinds()) {
        const auto count = kept.find(kind.key);
        if (!text.empty()) text += ", ";
        text += std::to_string(count == kept.end() ? 0 : count->second) + " " + kind.key;
    }
    return text;
}
