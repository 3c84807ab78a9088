/*
 * Sets up a scene around a level catalogue, either loaded whole from a scene file or put together
 * from a description, then creates levels from it and steps them while noting what happens. An
 * open method must return true first: it fills `assets` and `catalogue`, which PlayLevel works
 * from. PlayLevel gathers one LevelRun from three sources: the log sink, a count of cars after the
 * first frame and a measurement after each later one. The screen size and the log sink are shared
 * by the whole process, so both are put back after use.
 */
#include "support/CatalogueFixture.h"

#include <algorithm>
#include <filesystem>

#include <glm/geometric.hpp>

#include "game/GameTypes.h"
#include "game/catalogue/LevelCatalogueBuilder.h"
#include "game/catalogue/LevelCatalogueDescription.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelListManager.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace testing_support {

// The old size is read in the initializer list, before the body overwrites it. The game types are
// registered here so that they are known before either open method loads content.
CatalogueFixture::CatalogueFixture()
    : oldWidth(platform::Screen::width()), oldHeight(platform::Screen::height()) {
    platform::Screen::SetSize(LevelCatalogueBuilder::screenWidth, LevelCatalogueBuilder::screenHeight);
    RegisterGameTypes(platform::TypeRegistry::Global());
}

// `scene` belongs to the base class, so without the reset it would outlive this class's own
// members, `assets` among them.
CatalogueFixture::~CatalogueFixture() {
    // The level's spawn loop and the cars' routines go with the scene.
    scene.reset();
    // Comes after the reset, so the scene is torn down while the catalogue's screen size still
    // holds.
    platform::Screen::SetSize(oldWidth, oldHeight);
}

// The parameter is `file` here, not `scene` as in the header, because the body needs the inherited
// member `scene`.
bool CatalogueFixture::OpenGameScene(const std::string& contentFolder, const std::string& file, std::string& error) {
    assets = std::make_unique<platform::AssetDatabase>(contentFolder);
    if (!assets->Instantiate(file, *scene)) {
        error = file + ": cannot be loaded (see the log)";
        return false;
    }
    catalogue = scene->FindFirstObjectOfType<LevelListManager>(true);
    if (!catalogue) {
        error = file + ": the scene holds no LevelListManager";
        return false;
    }
    // The start-ups of the first frame: the flow opens the menu.
    Step();
    return true;
}

// Gives up at the first part that is missing, leaving what was already created in the scene and
// perhaps `catalogue` set, so callers must go by the return value. No frame is stepped until
// everything is in place; the first frame's start-ups then find the lists and references filled.
bool CatalogueFixture::OpenDescription(const std::string& contentFolder, const LevelCatalogueDescription& description,
                                       std::string& error) {
    assets = std::make_unique<platform::AssetDatabase>(contentFolder);
    auto fail = [&](const std::string& what) {
        error = what;
        return false;
    };
    if (description.cameraTemplate.empty()) return fail("the description names no cameraTemplate");
    if (!assets->Instantiate(description.cameraTemplate, *scene))
        return fail(description.cameraTemplate + ": cannot be loaded");

    platform::Node& levels = CreateNode("Levels");
    catalogue = &levels.AddComponent<LevelListManager>();
    // Levels are only loaded as templates, not placed in the scene. The list keeps the
    // description's order, so index 0 of PlayLevel is the first level described.
    for (const auto& level : description.levels) {
        auto templ = assets->LoadTemplate(level.file);
        if (!templ || !templ->root() || !templ->root()->GetComponent<LevelContent>())
            return fail(level.file + ": no level template with a LevelContent");
        catalogue->LevelList.push_back({platform::TemplateRef<LevelContent>(templ), level.difficulty});
    }
    // Unlike levels, scenery and decoration are instantiated at once, under the Levels node. The
    // entry is appended even when loading gave null; that does no more than precede the caller's
    // early return.
    auto place = [&](const std::string& file, std::vector<platform::Ref<platform::Node>>& list) {
        platform::Node* node = assets->Instantiate(file, *scene, &levels);
        list.emplace_back(node);
        return node != nullptr;
    };
    for (const auto& env : description.environments)
        if (!place(env.scenery, catalogue->envList)) return fail(env.scenery + ": cannot be loaded");
    for (const std::string& file : description.decorationIn)
        if (!place(file, catalogue->detailListIn)) return fail(file + ": cannot be loaded");
    for (const std::string& file : description.decorationOut)
        if (!place(file, catalogue->detailListOut)) return fail(file + ": cannot be loaded");

    platform::Node& flowNode = CreateNode("Flow");
    UIManager& flow = flowNode.AddComponent<UIManager>();
    flow.levelListManager.Reset(catalogue);
    auto car = assets->LoadTemplate("templates/Car.json");
    if (!car || !car->root() || !car->root()->GetComponent<CarWithAI>())
        return fail("templates/Car.json: no car template with a CarWithAI");
    flow.CarPrefab = platform::TemplateRef<CarWithAI>(car);
    flowNode.AddComponent<CrashStreakUI>();
    flowNode.AddComponent<TrafficController>().vehicleMask = 1 << 8;

    // The body catalogue: every body but the truck's is an ordinary car's.
    const std::filesystem::path bodies = std::filesystem::path(contentFolder) / "bodies";
    std::vector<std::string> files;
    // With the error code, a missing bodies folder yields an empty listing instead of an
    // exception, and the fixture then opens without any skins.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bodies, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting gives `carSkins` the same order on every run and
    // machine.
    std::sort(files.begin(), files.end());
    CustomizationManager& skins = flowNode.AddComponent<CustomizationManager>();
    for (const std::string& name : files) {
        auto body = assets->LoadTemplate("bodies/" + name);
        if (!body || !body->root() || !body->root()->GetComponent<CarSkin>())
            return fail("bodies/" + name + ": no body template with a CarSkin");
        if (name == "Truck.json") {
            skins.TruckSkin = platform::TemplateRef<CarSkin>(body);
        } else {
            skins.carSkins.emplace_back(body);
        }
    }
    Step();
    return true;
}

// Tests each car's node position, not its extent: a car at viewport (0.5, 1.2) is not counted even
// if its tail shows. The depth test drops points behind the camera, which could otherwise project
// into the 0 to 1 range. Without a main camera the answer is 0.
std::size_t CatalogueFixture::CarsOnScreen() const {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return 0;
    std::size_t count = 0;
    for (const CarWithAI* car : scene->FindObjectsOfType<CarWithAI>()) {
        const glm::vec3 at = camera->WorldToViewportPoint(car->node().position());
        if (at.z > 0 && at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1) ++count;
    }
    return count;
}

// Projects the middle of the trigger volume's back and front faces and takes the distance between
// them on screen. With size.z of 4 the points lie 2 units either side of the centre along the
// car's own z; if they land on (100, 300) and (100, 340), the length is 40 pixels.
void CatalogueFixture::MeasureCars(LevelRun& run) const {
    const platform::Camera* camera = platform::Camera::main();
    LevelGenerator* generator = LevelGenerator::Instance();
    if (!camera || !generator) return;
    for (const CarWithAI* car : scene->FindObjectsOfType<CarWithAI>()) {
        // A wreck tumbles and may stand on its nose; what the player reads is traffic.
        if (car->IsCrashed || !generator->IsInScreen(car->node().position(), false)) continue;
        const auto* volume = car->node().GetComponent<platform::BoxCollider>();
        if (!volume) continue;
        const glm::vec3 half(0, 0, volume->size.z * 0.5f);
        const glm::vec3 back = camera->WorldToScreenPoint(car->node().TransformPoint(volume->center - half));
        const glm::vec3 front = camera->WorldToScreenPoint(car->node().TransformPoint(volume->center + half));
        const float length = glm::length(glm::vec2(front) - glm::vec2(back));
        // 0 stands for no car measured yet, so the first car is taken whatever its length.
        if (run.smallestCarLength == 0 || length < run.smallestCarLength) {
            run.smallestCarLength = length;
            run.smallestCarBody = car->node().name;
        }
    }
}

// An index past the end, or no catalogue, returns a default run with `created` false and an empty
// `file`.
CatalogueFixture::LevelRun CatalogueFixture::PlayLevel(std::size_t index, double seconds) {
    LevelRun run;
    if (!catalogue || index >= catalogue->LevelList.size()) return run;
    const auto& asset = catalogue->LevelList[index].LevelContent.asset();
    run.file = asset ? asset->path : "?";
    // The node is named as the line is written: it may be gone by the end of the run.
    platform::Log::Sink previous;
    // `previous` is captured by reference because SetSink returns the old sink only after the
    // lambda is built; a copy would stay empty. Both captures are locals, so the sink must be
    // replaced before this method returns.
    previous = platform::Log::SetSink([&run, &previous](const platform::LogEntry& entry) {
        if (entry.level == platform::LogLevel::Error) {
            std::string line = entry.message;
            if (const auto* component = dynamic_cast<const platform::Component*>(entry.context))
                line += " (" + component->node().name + ")";
            run.errors.push_back(line);
        }
        // Passing the entry on lets the sink that was in place before still see every line during
        // the run.
        if (previous) previous(entry);
    });
    LevelContent* content = catalogue->CreateLevel(static_cast<std::int32_t>(index));
    // What the game flow does as it starts a level: taps (and the camera) are free and
    // the level's moves are there to spend.
    TrafficController::IsInputsBlocked = false;
    if (UIManager* flow = UIManager::Instance(); flow && content) flow->MoveCount = content->MoveCount;
    run.created = content != nullptr;
    if (content) {
        // The level frames the camera before its first frame; the camera moves at its end.
        Step();
        run.carsOnScreen = CarsOnScreen();
        run.spawners = content->Spawners.size();
        // Taken after the framing step, so that frame does not count towards `seconds`.
        const double start = platform::Time::timeAsDouble();
        // Keeps a stopped game clock from looping forever: 60 seconds allow 60 * 60 * 4 = 14400
        // frames, four times the 3600 needed at 1/60 s a frame.
        const int cap = static_cast<int>(seconds * 60 * 4);
        for (int frame = 0; frame < cap && platform::Time::timeAsDouble() - start < seconds; ++frame) {
            // A car tutorial freezes the game until its car is tapped: tap it, as its hand asks.
            if (const CarTutorial* tutorial = CarTutorial::IsReadyToTap ? CarTutorial::Instance() : nullptr)
                if (CarWithAI* car = tutorial->CurrentCar()) car->OnTap();
            Step();
            MeasureCars(run);
        }
        // Can end slightly above `seconds`, as the loop stops after the frame that reaches it, or
        // below when the frame cap ended the run.
        run.seconds = platform::Time::timeAsDouble() - start;
    }
    platform::Log::SetSink(previous);
    return run;
}

}  // namespace testing_support
