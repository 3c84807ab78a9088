/*
 * Checks the way from a JSON description of levels to the generated level files, and the camera
 * framing that goes with them. Tests change a copy of the fixture's description; Parse turns it
 * into `description` or fills `error`, while Run first writes it to the test content folder and
 * then builds the levels from it. Since Run also fills `description`, written levels can be loaded
 * into a scene and compared with the entries they came from. The framing tests compare the
 * builder's camera placement with what the engine does in play. They share a process-wide screen
 * size, which they put back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameTypes.h"
#include "game/catalogue/LevelCatalogueBuilder.h"
#include "game/catalogue/LevelCatalogueDescription.h"
#include "game/flow/OrbitalCamera.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "support/CatalogueContentFolder.h"
#include "support/VectorExpect.h"

namespace {

using Json = nlohmann::json;
using testing_support::CatalogueContentFolder;

// Relative to the content folder. Parse also receives it as the source name, which is why fault
// messages begin with this path.
const char* const kCatalogue = "levels/Catalogue.json";

// Holds one content folder, the description as first read from it, and the outcome of the latest
// Parse or Run in `description` and `error`.
class LevelCatalogueTest : public ::testing::Test {
protected:
    LevelCatalogueTest() {
        // Statics outlive a test, so they are cleared before and after each one to keep tests
        // independent of their order.
        platform::Statics::ResetAll();
        // The registry is the global one and this runs again for each test, so registering the
        // same types repeatedly has to be harmless. It must come before Parse and Run, which both
        // use the registry.
        RegisterGameTypes(registry);
        fixture = Json::parse(folder.Read(kCatalogue));
    }
    ~LevelCatalogueTest() override { platform::Statics::ResetAll(); }

    // The description goes through text rather than being handed over as Json, so the parser sees
    // what it would read from a file. On failure the reason is in `error`.
    bool Parse(const Json& text) {
        return LevelCatalogueDescription::Parse(text.dump(), kCatalogue, registry, description, error);
    }
    /// Writes `text` as the description and runs the catalogue build.
    bool Run(const Json& text, int only = 0) {
        // The file is written before parsing, so the folder holds the new text even when the
        // description turns out to be faulty.
        folder.Write(kCatalogue, text.dump(2));
        if (!Parse(text)) return false;
        // Level numbers count from 1, which leaves 0 free to mean the whole catalogue. A failure
        // of the build ends up in the same `error` as a parse fault.
        return LevelCatalogueBuilder(folder.root(), description, registry).Run(only, nullptr, error);
    }

    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    CatalogueContentFolder folder;
    Json fixture;
    LevelCatalogueDescription description;
    std::string error;
};

TEST_F(LevelCatalogueTest, TheDescriptionGivesEveryLevelItsKeys) {
    // A failed parse ends the test here, and the size checks further down do the same, because the
    // lines after them index into the vectors.
    ASSERT_TRUE(Parse(fixture)) << error;
    EXPECT_EQ(description.cameraTemplate, "levels/PortraitCamera.json");
    ASSERT_EQ(description.environments.size(), 1u);
    EXPECT_EQ(description.environments[0].general, "levels/General.json");
    EXPECT_EQ(description.environments[0].slotsParent, "Slots") << "the default";
    const HazardParents defaultParents = {{"lights", "TrafficLights"}, {"croswalks", "Croswalks"}};
    EXPECT_EQ(description.environments[0].hazardParents, defaultParents);
    ASSERT_EQ(description.levels.size(), 2u);
    const LevelCatalogueDescription::Level& second = description.levels[1];
    EXPECT_EQ(second.file, "generated/Level02.json");
    EXPECT_EQ(second.difficulty, LevelDifficulty::HARD);
    EXPECT_EQ(second.GameMode, GameMode::TIME);
    EXPECT_EQ(second.levelTime, 30);
    EXPECT_EQ(second.cameraTarget, glm::vec3(0, 0, -4));
    EXPECT_EQ(second.camZoom, 30);
    EXPECT_EQ(second.camFov, 50);
    EXPECT_EQ(second.cars, 2);
    EXPECT_EQ(second.seed, 3u);
    EXPECT_EQ(second.OutIndices, std::vector<std::int32_t>{0});
    // -1 is the lowest maximum the parser accepts; the fault cases below show -2 being refused.
    const HazardCounts firstHazards = {{"lights", -1}, {"croswalks", 1}};
    EXPECT_EQ(description.levels[0].hazards, firstHazards);
    EXPECT_EQ(description.levels[0].IncludeIndices, std::vector<std::int32_t>{0});
}

TEST_F(LevelCatalogueTest, FaultsOfTheDescriptionNameTheLevelAndTheKey) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        const char* message;
    };
    // Levels are numbered from 1 in messages but environments from 0, so j["levels"][1] is
    // reported as level 2. With a single environment the valid range is 0 to 0. A path is
    // normalised before it is compared, so generated/./Level01.json counts as a duplicate of
    // generated/Level01.json. A path outside the content folder is refused before it can name the
    // level, hence the bare "level 1:".
    const Case cases[] = {
        {"missing key", [](Json& j) { j["levels"][1].erase("seed"); },
         "levels/Catalogue.json: level 2 (generated/Level02.json): 'seed' is missing"},
        {"bad difficulty", [](Json& j) { j["levels"][0]["difficulty"] = "IMPOSSIBLE"; },
         "level 1 (generated/Level01.json): 'difficulty' must be one of EASY, MEDIUM, HARD, SUPER_EASY, not "
         "\"IMPOSSIBLE\""},
        {"environment out of range", [](Json& j) { j["levels"][1]["environment"] = 1; },
         "level 2 (generated/Level02.json): 'environment' must be from 0 to 0, not 1"},
        {"bad mode", [](Json& j) { j["levels"][0]["GameMode"] = "TIMED"; }, "'GameMode' must be one of ERROR, TIME"},
        {"decoration index out of range", [](Json& j) { j["levels"][1]["IncludeIndices"] = {1}; },
         "level 2 (generated/Level02.json): 'IncludeIndices' names index 1, outside the 1 entries of decorationIn"},
        {"same file twice", [](Json& j) { j["levels"][1]["file"] = "generated/./Level01.json"; },
         "level 2 (generated/Level01.json): 'file' is already the file of an earlier level"},
        {"file outside the content folder", [](Json& j) { j["levels"][0]["file"] = "../Level01.json"; },
         "level 1: 'file' must be a path inside the content folder"},
        {"camera key missing", [](Json& j) { j["levels"][0]["camera"].erase("zoom"); },
         "level 1 (generated/Level01.json): camera: 'zoom' is missing"},
        {"no field of view", [](Json& j) { j["levels"][0]["camera"]["fov"] = 0; }, "'fov' must be above 0"},
        {"negative car count", [](Json& j) { j["levels"][0]["cars"] = -1; }, "'cars' must be from 0"},
        {"hazard maximum below -1", [](Json& j) { j["levels"][0]["lights"] = -2; }, "'lights' must be from -1"},
        {"hazard maximum missing", [](Json& j) { j["levels"][1].erase("croswalks"); },
         "level 2 (generated/Level02.json): 'croswalks' is missing"},
        {"hazard parent not a string", [](Json& j) { j["environments"][0]["lightsParent"] = 3; },
         "environment 0: 'lightsParent' must be a string"},
        {"no moves", [](Json& j) { j["levels"][0]["MoveCount"] = 0; }, "'MoveCount' must be from 1"},
        {"a road bound of no cars", [](Json& j) { j["levels"][0]["maxCarsOnRoad"] = 0; },
         "'maxCarsOnRoad' must be from 1"},
        {"fractional count", [](Json& j) { j["levels"][1]["TargetCrash"] = 1.5; },
         "'TargetCrash' must be a whole number"},
        {"environment key missing", [](Json& j) { j["environments"][0].erase("general"); },
         "levels/Catalogue.json: environment 0: 'general' is missing"},
        {"no levels", [](Json& j) { j["levels"] = Json::array(); }, "'levels' must be an array of at least one level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so exactly one fault is present and the message can
        // be traced to it.
        Json changed = fixture;
        c.change(changed);
        EXPECT_FALSE(Parse(changed));
        // Expected messages are fragments, so a case may leave out the file or level prefix when
        // another case already covers it.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Broken JSON cannot be held in a Json value, so this text bypasses the helper and goes to the
    // parser directly.
    EXPECT_FALSE(LevelCatalogueDescription::Parse("{\"levels\": [", kCatalogue, registry, description, error));
    EXPECT_EQ(error, "levels/Catalogue.json: not valid JSON");
}

TEST_F(LevelCatalogueTest, EveryLevelIsWrittenWithTheDescriptionsNumbersAndCameraTarget) {
    ASSERT_TRUE(Run(fixture)) << error;
    platform::Scene scene;
    // Levels are loaded back from the files on disk, so the comparison covers writing and reading
    // as well as the builder's numbers.
    platform::AssetDatabase assets(folder.root());
    for (const auto& level : description.levels) {
        SCOPED_TRACE(level.file);
        platform::Node* root = assets.Instantiate(level.file, scene);
        ASSERT_NE(root, nullptr);
        const LevelContent* content = root->GetComponent<LevelContent>();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->MoveCount, level.MoveCount);
        EXPECT_EQ(content->TargetCrash, level.TargetCrash);
        EXPECT_EQ(content->GameMode, level.GameMode);
        EXPECT_EQ(content->levelTime, level.levelTime);
        EXPECT_EQ(content->EnvironmentIndex, level.environment);
        EXPECT_EQ(content->IncludeIndices, level.IncludeIndices);
        EXPECT_EQ(content->OutIndices, level.OutIndices);
        EXPECT_EQ(content->camZoom, level.camZoom);
        EXPECT_EQ(content->camFov, level.camFov);
        ASSERT_NE(content->CameraTarget(), nullptr);
        // The camera target has to be a direct child of the level's root, not just some node that
        // the content refers to.
        EXPECT_EQ(content->CameraTarget()->parent(), root);
        testing_support::ExpectVecNear(content->CameraTarget()->position(), level.cameraTarget, 1e-5f);
        EXPECT_FALSE(content->Spawners.empty());
        // The number of cars is an upper bound: the generator may place fewer, but not more.
        EXPECT_LE(root->GetComponentsInChildren<CarWithAI>().size(), static_cast<std::size_t>(level.cars));
        // Removing the level keeps the next one alone in the scene.
        platform::DestroyImmediate(root);
    }
}

TEST_F(LevelCatalogueTest, OutputIsTheSameOnEveryRunAndEachLevelDependsOnlyOnItsOwnEntry) {
    ASSERT_TRUE(Run(fixture)) << error;
    const std::string first = folder.Read("generated/Level01.json");
    const std::string second = folder.Read("generated/Level02.json");
    // Two empty texts would compare equal and prove nothing, so the first output must have
    // content.
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(Run(fixture)) << error;
    EXPECT_EQ(folder.Read("generated/Level01.json"), first);
    EXPECT_EQ(folder.Read("generated/Level02.json"), second);

    // Level 2 alone, and after a first level of another seed, comes out the same.
    Json reseeded = fixture;
    // Just the first level's seed changes. If the levels drew from one shared random sequence,
    // level 2 would shift along with it.
    reseeded["levels"][0]["seed"] = 99;
    ASSERT_TRUE(Run(reseeded, 2)) << error;
    EXPECT_EQ(folder.Read("generated/Level02.json"), second);
    ASSERT_TRUE(Run(reseeded)) << error;
    EXPECT_EQ(folder.Read("generated/Level02.json"), second);
    // The counterpart of the equalities above: without it, a generator that ignored its seed would
    // pass.
    EXPECT_NE(folder.Read("generated/Level01.json"), first) << "the seed drives the generator's choices";
}

TEST_F(LevelCatalogueTest, OnlyWritesTheOneLevelAskedFor) {
    ASSERT_TRUE(Run(fixture, 2)) << error;
    EXPECT_FALSE(folder.Exists("generated/Level01.json"));
    EXPECT_TRUE(folder.Exists("generated/Level02.json"));
    // The fixture has two levels, so 3 is the first number out of range. The message gives the
    // valid range.
    EXPECT_FALSE(Run(fixture, 3));
    EXPECT_EQ(error, "--only 3: the catalogue has levels 1 to 2");
}

TEST_F(LevelCatalogueTest, AFailingLevelStopsTheRunBeforeAnyLevelIsWritten) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        const char* message;
    };
    // In the first case level 1 is sound and level 2 fails, so finding no Level01.json shows that
    // nothing is written until the whole run has succeeded.
    const Case cases[] = {
        {"missing general level",
         [](Json& j) {
             // The added environment makes index 1 valid, so the range check passes and the
             // missing general level is what fails.
             j["environments"].push_back(
                 {{"name", "Nowhere"}, {"general", "levels/Missing.json"}, {"scenery", "levels/Scenery.json"}});
             j["levels"][1]["environment"] = 1;
         },
         "level 2 (generated/Level02.json): levels/Missing.json"},
        {"camera without an orbital camera", [](Json& j) { j["cameraTemplate"] = "levels/Camera.json"; },
         "level 1 (generated/Level01.json): levels/Camera.json: the camera template needs a Camera with an "
         "OrbitalCamera"},
        {"no camera template", [](Json& j) { j.erase("cameraTemplate"); },
         "level 1 (generated/Level01.json): no camera template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json changed = fixture;
        c.change(changed);
        EXPECT_FALSE(Run(changed));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(folder.Exists("generated/Level01.json"));
        EXPECT_FALSE(folder.Exists("generated/Level02.json"));
    }
}

TEST_F(LevelCatalogueTest, LevelsAreFramedWhereTheOrbitalCameraPutsThemInPlay) {
    ASSERT_TRUE(Run(fixture)) << error;
    const LevelCatalogueDescription::Level& level = description.levels[1];
    // Clears whatever the build left in statics, so that the main camera found below comes from
    // the scene loaded here.
    platform::Statics::ResetAll();
    // Framing depends on the aspect ratio, so the screen must have the builder's size. On a 9:16
    // screen, 50 degrees across become 2 * atan(tan(25°) * 16 / 9) = 79.32 degrees upright, the
    // value expected below.
    platform::Screen::SetSize(LevelCatalogueBuilder::screenWidth, LevelCatalogueBuilder::screenHeight);
    platform::Scene scene;
    platform::Engine engine(scene);
    platform::AssetDatabase assets(folder.root());
    ASSERT_NE(assets.Instantiate(description.cameraTemplate, scene), nullptr);
    ASSERT_NE(assets.Instantiate(level.file, scene), nullptr);
    // One frame is enough for the orbital camera to move to the level's target.
    engine.Run(1);
    platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);

    // The fixture camera looks down at 60 degrees, heading +z.
    const float pitch = glm::radians(60.0f);
    const glm::vec3 forward(0, -std::sin(pitch), std::cos(pitch));
    // The camera stands camZoom behind the target along its view. With target (0, 0, -4) and zoom
    // 30, that is (0, 25.98, -19).
    testing_support::ExpectVecNear(camera->node().position(), level.cameraTarget - forward * level.camZoom, 1e-3f);
    testing_support::ExpectVecNear(camera->node().forward(), forward, 1e-4f);
    // A horizontal 50 degrees across a 9:16 screen.
    EXPECT_NEAR(camera->fieldOfView, 79.32f, 0.01f);

    // The builder's framing is the same, to the bit.
    platform::Node& target = scene.CreateNode("Target");
    target.setPosition(level.cameraTarget);
    platform::Node& other = scene.CreateNode("Other Camera");
    // The same pitch as the fixture camera, so that both cameras start from equal rotations and
    // can be compared exactly.
    other.setEulerAngles({60, 0, 0});
    platform::Camera& otherCamera = other.AddComponent<platform::Camera>();
    LevelCatalogueBuilder::FrameLevel(otherCamera, other.AddComponent<OrbitalCamera>(), target, level.camZoom,
                                      level.camFov, nullptr);
    // Compared without tolerance, so any difference in the arithmetic between the builder and play
    // shows up, even in the last bit.
    EXPECT_EQ(other.position(), camera->node().position());
    EXPECT_EQ(other.rotation(), camera->node().rotation());
    EXPECT_EQ(otherCamera.fieldOfView, camera->fieldOfView);
    // The screen size is shared by the whole process, and later tests may rely on the default.
    platform::Screen::SetSize(platform::Screen::defaultWidth, platform::Screen::defaultHeight);
}

TEST(LevelFramingTest, TheFramedPointShowsInTheMiddleOfThePlayArea) {
    platform::Screen::SetSize(LevelCatalogueBuilder::screenWidth, LevelCatalogueBuilder::screenHeight);
    platform::Scene scene;
    platform::Engine engine(scene);
    platform::Node& cameraNode = scene.CreateNode("Camera");
    cameraNode.setEulerAngles({75, 0, 0});
    platform::Camera& camera = cameraNode.AddComponent<platform::Camera>();
    OrbitalCamera& orbit = cameraNode.AddComponent<OrbitalCamera>();
    LevelGenerator& generator = scene.CreateNode("Generator").AddComponent<LevelGenerator>();
    const glm::vec3 framed{10, 0, 20};
    platform::Node& target = scene.CreateNode("Target");

    // A play area centred on the screen leaves the target where it is, to the bit.
    target.setPosition(framed);
    // Framing comes first because centring starts from a camera that is already placed. Here the
    // zoom is 100 and the field of view 35.
    LevelCatalogueBuilder::FrameLevel(camera, orbit, target, 100, 35, nullptr);
    LevelCatalogueBuilder::CentreInPlayArea(camera, orbit, target, generator);
    EXPECT_EQ(target.position(), framed);

    // A play area lower than the screen's middle: the camera looks a little further on,
    // so that the framed point lands in the middle of the band, and still at its target.
    generator.playHeightRatio = {0.11f, 0.83f};
    // The band from 0.11 to 0.83 has its middle at (0.11 + 0.83) / 2 = 0.47, slightly below the
    // screen's middle at 0.5. The earlier call left the target on the framed point, so this one
    // starts from there.
    LevelCatalogueBuilder::CentreInPlayArea(camera, orbit, target, generator);
    // The camera heads towards +z, so moving the target that way lowers the framed point on the
    // screen. The height stays the same because the target slides along the ground.
    EXPECT_GT(target.position().z, framed.z);
    EXPECT_FLOAT_EQ(target.position().y, framed.y);
    const glm::vec3 shown = camera.WorldToViewportPoint(framed);
    EXPECT_NEAR(shown.x, 0.5f, 1e-4f);
    EXPECT_NEAR(shown.y, 0.47f, 1e-4f);
    // The camera must have followed the moved target: it is in the middle of the screen, and its
    // depth is still the zoom of 100.
    testing_support::ExpectVecNear(camera.WorldToViewportPoint(target.position()), {0.5f, 0.5f, 100}, 1e-3f);
    platform::Screen::SetSize(platform::Screen::defaultWidth, platform::Screen::defaultHeight);
}

}  // namespace
