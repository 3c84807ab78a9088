/*
 * Loads the shipped general levels from the content folder and checks them as data, as running
 * traffic and as geometry. The first test reads the loaded tree as it stands, cross-checking
 * slots, intersections and cars. The second runs the level generator over the whole map and then
 * simulates half a minute. The third samples points across the lanes and looks for a road surface
 * triangle above or below each. Load has to succeed first, because the generator helper and the
 * tests work through the level pointer it sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/flow/OrbitalCamera.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/road/RoadSurface.h"
#include "game/road/SlotMapGenerator.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentReader.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/spline/SplinePath.h"
#include "support/SceneFixture.h"

using platform::Node;

namespace {

/// One of the game's general levels in a scene, with the fixture's car bodies and a
/// camera high above that sees the whole map, so the level generator keeps everything.
class GeneralLevelTest : public testing_support::SceneFixture, public testing::WithParamInterface<const char*> {
protected:
    // Two content sources are used: the levels come from the game's real content folder, while the
    // car and truck bodies come from the test fixtures. Types are registered first because the
    // template names its component by type, and the skins go into the scene before a test loads a
    // level.
    GeneralLevelTest()
        : content(platform::DefaultContentFolder()),
          fixtures(std::string(CRASHROADS_SOURCE_DIR) + "/tests/fixtures") {
        RegisterGameTypes(platform::TypeRegistry::Global());
        skins = platform::ContentReader::ReadTemplate(
            R"({"format": 1, "root": {"name": "Skins", "components": [{"type": "CustomizationManager",
               "fields": {"carSkins": ["bodies/Car.json"], "TruckSkin": "bodies/Truck.json"}}]}})",
            "Skins.json", &fixtures);
        scene->Instantiate(*skins->root());
    }

    // The result is also kept in level for the later helpers. It can be null when loading fails,
    // so tests assert on it before going on.
    Node* Load() {
        level = content.Instantiate(std::string("general/") + GetParam() + ".json", *scene);
        return level;
    }

    /// Runs the level generator as the level author would, with a camera over the whole map.
    void GenerateOverWholeMap() {
        // The camera hangs 420 units up and is pitched 90 degrees, so it looks straight down at
        // the map.
        Node& cam = CreateNode("Camera");
        cam.setPosition({0, 420, 0});
        cam.setEulerAngles({90, 0, 0});
        cam.AddComponent<platform::Camera>().isMain = true;
        cam.AddComponent<OrbitalCamera>();
        auto& generator = CreateNode("LevelGenerator").AddComponent<LevelGenerator>();
        generator.screenSize = {platform::Screen::width(), platform::Screen::height()};
        // Both ratios run from 0 to 1, the full width and height of the screen, so no strip of the
        // view is left out.
        generator.widthRatio = {0, 1};
        generator.heightRatio = {0, 1};
        generator.maxCarCount = 1000;
        generator.maxLightCount = -1;
        generator.maxCroswalkCount = -1;
        LevelGeneratorSetup setup;
        // These lookups go through level, so Load must have succeeded before this helper runs. The
        // setup has to be complete before it is copied into environments and GenerateLevel reads
        // it.
        setup.LevelContent.Reset(level->GetComponent<LevelContent>());
        setup.trafficLightParent.Reset(level->Find("TrafficLights"));
        setup.croswalkParent.Reset(level->Find("Croswalks"));
        setup.slotParent.Reset(level->Find("Slots"));
        generator.environments = {setup};
        generator.GenerateLevel();
        // The placed traffic alone: the game scene's car template is not part of this test.
        level->GetComponent<LevelContent>()->Spawners.clear();
    }

    platform::AssetDatabase content;
    platform::AssetDatabase fixtures;
    std::shared_ptr<platform::Template> skins;
    // Null until Load has run. It is a plain pointer to a node that lives in the scene.
    Node* level = nullptr;
};

// The message guards against an empty log because a load could fail without an error entry. The
// later checks need no guard: their message is only evaluated when the log is not empty.
TEST_P(GeneralLevelTest, LoadsWithAConsistentIntersectionTableAndTheParentsTheGeneratorNeeds) {
    ASSERT_TRUE(Load()) << (log.Errors().empty() ? "" : log.Errors().front());
    for (const char* parent : {"Slots", "TrafficLights", "Croswalks", "Cars", "Pedestrians"})
        EXPECT_TRUE(level->Find(parent)) << parent;
    auto* map = level->GetComponent<SlotMapGenerator>();
    ASSERT_TRUE(map);
    const auto slots = level->Find("Slots")->GetComponentsInChildren<CarSlot>(true);
    int approaches = 0;
    for (CarSlot* slot : slots) {
        // Roads and NextSlots are parallel arrays over three directions: a road without a slot at
        // its end, or a slot without a road to it, fails here.
        for (int d = 0; d < 3; ++d) EXPECT_EQ(slot->Roads[d].get() != nullptr, slot->NextSlots[d].get() != nullptr);
        if (!slot->IsIntersection()) continue;
        ++approaches;
        // This one is fatal because the next statement indexes the table with the same number.
        ASSERT_LT(slot->IntersectionNo, static_cast<int>(map->Intersections.size()));
        const auto& datas = map->Intersections[static_cast<std::size_t>(slot->IntersectionNo)].RoadDatas;
        // The link must hold both ways: the slot names its intersection, and that intersection
        // lists the slot.
        EXPECT_NE(std::find(datas.begin(), datas.end(), slot), datas.end()) << slot->node().name;
    }
    for (const Intersection& junction : map->Intersections) {
        EXPECT_EQ(junction.Sources.size(), 1u);
        for (const auto& source : junction.Sources)
            EXPECT_NE(std::find(junction.RoadDatas.begin(), junction.RoadDatas.end(), source), junction.RoadDatas.end());
    }
    // A lower bound keeps the loop above from passing merely because it found no intersections.
    EXPECT_GE(approaches, 30);
    // Every placed car is ungrouped, on the vehicle layer, and starts on a road.
    const auto cars = level->Find("Cars")->GetComponentsInChildren<CarWithAI>(true);
    EXPECT_GE(cars.size(), 60u);
    for (CarWithAI* car : cars) {
        EXPECT_EQ(car->IntersectionNo, -1);
        EXPECT_EQ(car->node().layer, 8);
        EXPECT_TRUE(car->defaultRoad);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_P(GeneralLevelTest, UntouchedTrafficDrivesHalfAMinuteWithoutACrash) {
    ASSERT_TRUE(Load());
    GenerateOverWholeMap();
    const auto before = scene->FindObjectsOfType<CarWithAI>();
    std::vector<glm::vec3> start;
    // Starting positions are copied out now, since the cars move or disappear during the
    // simulation.
    for (CarWithAI* car : before) start.push_back(car->node().position());
    StepSeconds(30);

    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.message, "CRASH");
    int moved = 0;
    const auto after = scene->FindObjectsOfType<CarWithAI>();
    for (CarWithAI* car : after) EXPECT_FALSE(car->IsCrashed) << car->node().name;
    // Traffic flows: cars have left the map or driven on from where they stood.
    moved = static_cast<int>(before.size() - after.size());
    // Cars that are gone already count as moved, and survivors count once they are over 10 units
    // from their start. For example, 70 cars before and 66 after give 4, so six survivors must
    // have driven on. The old pointers are only compared by address; a car is read only after it
    // is found in the new list.
    for (std::size_t i = 0; i < before.size() && i < start.size(); ++i) {
        auto found = std::find(after.begin(), after.end(), before[i]);
        if (found != after.end() && glm::distance((*found)->node().position(), start[i]) > 10) ++moved;
    }
    EXPECT_GE(moved, 10);
}

/// Whether a point on the ground lies on one of the mesh's triangles seen from above.
bool Covered(const platform::Mesh& mesh, const glm::vec3& p) {
    // The index list is flat, three entries per triangle, and a trailing incomplete group is
    // ignored.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.triangles[i]];
        const glm::vec3& b = mesh.vertices[mesh.triangles[i + 1]];
        const glm::vec3& c = mesh.vertices[mesh.triangles[i + 2]];
        // This is the cross product in the ground plane, with height left out. For u (0, 0) and v
        // (4, 0) in x and z, the point (1, 1) gives 4 and (1, -1) gives -4, so the sign tells the
        // side of the edge.
        auto side = [&](const glm::vec3& u, const glm::vec3& v) { return (v.x - u.x) * (p.z - u.z) - (v.z - u.z) * (p.x - u.x); };
        const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
        // Accepting all signs positive or all negative makes the winding of the triangle
        // irrelevant. Zero fits both, so a point on a shared edge counts as covered.
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

TEST_P(GeneralLevelTest, RoadSurfaceCoversEveryRoadAndJunction) {
    ASSERT_TRUE(Load());
    Step();
    auto* surface = level->GetComponentInChildren<RoadSurface>();
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->mesh());
    const platform::Mesh& mesh = *surface->mesh();
    int checked = 0;
    for (CarSlot* slot : level->Find("Slots")->GetComponentsInChildren<CarSlot>(true)) {
        for (const auto& road : slot->Roads) {
            if (!road) continue;
            for (double t : {0.05, 0.5, 0.95}) {
                // The lane's middle and both its edges, short of the very rim.
                const platform::SplineSample s = road->Evaluate(t);
                for (float across : {-1.8f, 0.0f, 1.8f}) {
                    // The sample is in world space while the mesh vertices are local to the
                    // surface's node, so the point is converted before the test.
                    const glm::vec3 p = surface->node().InverseTransformPoint(s.position + s.right() * across);
                    EXPECT_TRUE(Covered(mesh, p)) << road->node().name << " at " << t << ", " << across;
                    ++checked;
                }
            }
        }
    }
    // Each road yields 3 × 3 = 9 samples, so passing 300 takes at least 34 roads (306 samples).
    EXPECT_GT(checked, 300);
}

// Each name is turned into a path such as general/City.json by Load, and each test above runs once
// per name.
INSTANTIATE_TEST_SUITE_P(Environments, GeneralLevelTest, testing::Values("City", "Suburb", "Industrial"));

}  // namespace
