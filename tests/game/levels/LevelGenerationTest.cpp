/*
 * Runs GenerateLevel over a small road network seen from above and checks what is left of its
 * lights, crossings, cars and spawners. The fixture places objects in and out of the camera's view
 * and hands them to the generator as one environment. A test then calls Attach to bring the
 * network into the scene, sets the maxima and generates. Survivors are read through Refs, which
 * turn false once their object is destroyed, so tests can go on holding objects that generation
 * may remove. The last two tests call static helpers of the generator directly and need no
 * network.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/hazards/TrafficLight.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/road/Croswalk.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;
using platform::Node;
using platform::Ref;

/// The road fixture as a general level, seen from 40 units above junction 0: its
/// slots and roads are in view, junction 1 (z 70 to 90) and the feeder SS (z -40) are
/// not. Lights and crossings stand at `kIn` (three in view) and `kOut` (one out).
class LevelGenerationTest : public testing_support::SceneFixture {
protected:
    static constexpr glm::vec3 kIn[3] = {{0, 0, 0}, {5, 0, 5}, {-5, 0, -8}};
    static constexpr glm::vec3 kOut{0, 0, 60};

    LevelGenerationTest() {
        Node& cameraNode = CreateNode("Camera");
        cameraNode.AddComponent<platform::Camera>().isMain = true;
        cameraNode.setPosition({0, 40, 0});
        cameraNode.setEulerAngles({90, 0, 0});
        generator = &CreateNode("LevelGenerator").AddComponent<LevelGenerator>();
        generator->screenSize = {platform::Screen::width(), platform::Screen::height()};

        level = &net.root()->AddComponent<LevelContent>();
        Node& lightParent = net.root()->AddChild("Lights");
        Node& crossingParent = net.root()->AddChild("Croswalks");
        for (int i = 0; i < 4; ++i) {
            // Indices 0 to 2 take the places in view and index 3 the one out of view; the tests
            // rely on this when they treat element 3 as the one to be removed.
            const glm::vec3 at = i < 3 ? kIn[i] : kOut;
            Node& l = lightParent.AddChild("Light" + std::to_string(i));
            l.setPosition(at);
            TrafficLight& light = l.AddComponent<TrafficLight>();
            light.floorMeshRenderer = l.AddComponent<platform::MeshRenderer>();
            light.redMat = redMat;
            light.colorImage = l.AddChild("Colour").AddComponent<platform::Image>();  // white until refreshed
            lights.emplace_back(light);
            Node& c = crossingParent.AddChild("Croswalk" + std::to_string(i));
            // One unit beside the light of the same index, so light i and crossing i are in or out
            // of view together.
            c.setPosition(at + glm::vec3(1, 0, 0));
            crossings.emplace_back(c.AddComponent<Croswalk>());
        }
        generator->environments.push_back({level, lightParent, crossingParent, net.slotParent()});
    }

    /// Puts the network in the scene with `inView` cars on the roads near junction 0,
    /// each with a stale route, and lets them take their bodies.
    void Attach(int inView) {
        const std::pair<CarSlot*, int> roads[] = {{net.S0, 0}, {net.S0, 1}, {net.S0, 2}, {net.W0, 0},
                                                   {net.W0, 1}, {net.W0, 2}, {net.N0, 0}};
        for (int i = 0; i < inView; ++i) {
            // The seven roads are used in turn, and a second round stands further along: car 0 is
            // at 0.3 of its road and car 7 at 0.5 of the same one. N0 stays at 0.05 because its
            // road leads out of view. Up to 13 cars get places of their own; a fourteenth would
            // land on car 6.
            const auto [slot, road] = roads[i % 7];
            const double percent = slot == net.N0 ? 0.05 : 0.3 + 0.2 * (i / 7);
            // Five lefts serve as a marker: a car still holding exactly this route was not given a
            // new one.
            cars.emplace_back(net.AddCar("Car" + std::to_string(i), slot->Roads[road].get(), percent,
                                         std::vector<Direction>(5, Direction::LEFT)));
        }
        net.Attach(*scene);
        Step();
    }

    // Counts the entries whose object still exists. A light under a switched-off parent still
    // counts, since it is inactive but not destroyed.
    int Alive(const std::vector<Ref<TrafficLight>>& list) const {
        int n = 0;
        for (const auto& l : list) n += l ? 1 : 0;
        return n;
    }
    int Alive(const std::vector<Ref<Croswalk>>& list) const {
        int n = 0;
        for (const auto& c : list) n += c ? 1 : 0;
        return n;
    }
    // Asks the scene rather than `cars`, so cars a test added by itself are counted too.
    std::vector<CarWithAI*> LiveCars() const { return scene->FindObjectsOfType<CarWithAI>(); }

    std::shared_ptr<platform::Material> redMat = std::make_shared<platform::Material>("red");
    LevelGenerator* generator = nullptr;
    LevelContent* level = nullptr;
    std::vector<Ref<TrafficLight>> lights;
    std::vector<Ref<Croswalk>> crossings;
    std::vector<Ref<CarWithAI>> cars;
    RoadFixture net;
};

TEST_F(LevelGenerationTest, WithoutAGeneralLevelItLogsAnErrorAndChangesNothing) {
    Attach(3);
    generator->environments[0].LevelContent.Reset(nullptr);
    // A completed run turns a negative maximum into 0, so finding -4 afterwards shows that the
    // call returned before touching its settings.
    generator->maxCarCount = -4;
    log.Clear();
    generator->GenerateLevel();
    ASSERT_EQ(log.Errors().size(), 1u) << log.Errors().back();
    EXPECT_EQ(log.Errors().front(), "No GeneralLevel selected.");
    EXPECT_EQ(generator->maxCarCount, -4);
    EXPECT_EQ(LiveCars().size(), 3u);
    EXPECT_EQ(Alive(lights), 4);
    // An environment index outside the list reads as no general level too.
    generator->environments[0].LevelContent.Reset(level);
    // The level is back in place, so the index alone causes this second error. The log is not
    // cleared in between, hence the total of 2.
    generator->environmentIndex = 3;
    generator->GenerateLevel();
    EXPECT_EQ(log.Errors().size(), 2u) << log.Errors().back();
}

// One maximum and its expected outcome, shared by the crossing and light tests. With the parent
// switched off nothing is destroyed, so `kept` is then 4, including the one out of view.
struct Maximum {
    int max;
    bool parentOn;  // the parent stays switched on
    int kept;       // of the three in view and the one out of it
    bool refreshed; // kept lights show their state
};

class LevelGenerationMaxima : public LevelGenerationTest, public testing::WithParamInterface<Maximum> {};

TEST_P(LevelGenerationMaxima, CrossingsKeepTheVisibleOnesUpToTheMaximumAndClearWhatTheyList) {
    const Maximum m = GetParam();
    // Every crossing lists the light beside it and a car.
    Attach(4);
    for (int i = 0; i < 4; ++i) {
        crossings[i]->lights.emplace_back(lights[i].get());
        crossings[i]->cars.emplace_back(cars[i].get());
    }
    generator->maxCroswalkCount = m.max;
    // Minus one sets no limit on the lights, so among those in view only a crossing can remove
    // one.
    generator->maxLightCount = -1;
    generator->GenerateLevel();
    EXPECT_EQ(generator->croswalkParent()->activeSelf(), m.parentOn);
    EXPECT_EQ(Alive(crossings), m.kept);
    if (m.parentOn) {
        EXPECT_FALSE(crossings[3]);
        // Which crossings survive a maximum of 2 is left open, so each light and car is compared
        // with its own crossing. The loop stops before index 3, whose light goes for being out of
        // view whatever its crossing does.
        for (int i = 0; i < 3; ++i) {
            // A kept crossing took its light and car with it; a removed one left them.
            EXPECT_EQ(static_cast<bool>(lights[i]), !crossings[i]) << i;
            EXPECT_EQ(static_cast<bool>(cars[i]), !crossings[i]) << i;
        }
    } else {
        EXPECT_EQ(Alive(lights), 3);  // the lights' own pass removed the one out of view
    }
}

TEST_P(LevelGenerationMaxima, LightsKeepTheVisibleOnesUpToTheMaximum) {
    const Maximum m = GetParam();
    Attach(0);
    generator->maxLightCount = m.max;
    generator->GenerateLevel();
    EXPECT_EQ(generator->trafficLightParent()->activeSelf(), m.parentOn);
    EXPECT_EQ(Alive(lights), m.kept);
    if (m.parentOn) {
        EXPECT_FALSE(lights[3]);
    }
    for (const auto& light : lights) {
        if (!light) continue;
        // The image starts white, so red proves a refresh. With -1 the three kept lights stay
        // white; with 2 or 5 the kept ones turn red.
        EXPECT_EQ(light->colorImage->color == platform::Color(1, 0, 0, 1), m.refreshed);
    }
    EXPECT_FALSE(generator->croswalkParent()->activeSelf());  // its maximum is 0 by default
}

// Minus one keeps all that is in view, while 0 and other negatives such as -7 switch the parent
// off. Two is below the three in view and thins them; five is above and removes none of them.
INSTANTIATE_TEST_SUITE_P(Maxima, LevelGenerationMaxima,
                         testing::Values(Maximum{-1, true, 3, false}, Maximum{0, false, 4, false},
                                         Maximum{-7, false, 4, false}, Maximum{2, true, 2, true},
                                         Maximum{5, true, 3, true}),
                         [](const testing::TestParamInfo<Maximum>& paramInfo) {
                             // Test names may not contain a minus sign, so -7 becomes "minus7".
                             return paramInfo.param.max < 0 ? "minus" + std::to_string(-paramInfo.param.max)
                                                       : std::to_string(paramInfo.param.max);
                         });

TEST_F(LevelGenerationTest, SevenVisibleCarsWithAMaximumOfTenAllStayWithFreshRoutesAndArrows) {
    Attach(7);
    generator->GenerateLevel();
    ASSERT_EQ(LiveCars().size(), 7u);
    for (const auto& car : cars) {
        ASSERT_TRUE(car);
        SCOPED_TRACE(car->node().name);
        const auto& route = car->Directions();
        ASSERT_FALSE(route.empty());
        EXPECT_NE(route, std::vector<Direction>(5, Direction::LEFT));
        int shown = 0;
        for (const auto& arrow : car->currentCarSkin->directions) shown += arrow->activeSelf() ? 1 : 0;
        // Together with the next check this pins the arrow down: one is lit, and it is the one for
        // the car's first direction.
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(car->currentCarSkin->directions[DirectionIndex(car->GetCurrentDirection(0))]->activeSelf());
    }
}

TEST_F(LevelGenerationTest, CarsOutOfViewOrGroupedGoAndTheRestIsThinnedToTheMaximum) {
    Attach(9);
    // Group number 0 already counts as grouped, so this car must go although it is in view.
    cars[0]->IntersectionNo = 0;
    Ref<CarWithAI> away(net.AddCar("Away", net.N0->Roads[0].get(), 0.9));  // z about 64
    generator->maxCarCount = 4;
    generator->GenerateLevel();
    EXPECT_FALSE(cars[0]);
    EXPECT_FALSE(away);
    // Ten cars less the grouped one and the one out of view leave eight, which are thinned to
    // four. Which four is not checked.
    EXPECT_EQ(LiveCars().size(), 4u);

    // A second run on the same level: the negative maximum is stored as 0 and the remaining four
    // cars go.
    generator->maxCarCount = -2;
    generator->GenerateLevel();
    EXPECT_EQ(generator->maxCarCount, 0);
    EXPECT_TRUE(LiveCars().empty());
}

TEST_F(LevelGenerationTest, SpawnersAreOffScreenSlotsNextToVisibleOnesOfferingTheRoadsTowardsThem) {
    Attach(0);
    // Leftovers from an earlier setup: S1 must vanish from the list and lose its road indices,
    // which shows that generation rebuilds both instead of adding to them.
    level->Spawners.emplace_back(net.S1);
    net.S1->spawnebleRoadIndicies = {0, 1, 2};
    generator->GenerateLevel();
    for (CarSlot* slot : net.all) {
        SCOPED_TRACE(slot->node().name);
        const bool far = slot == net.SS || slot == net.S1 || slot == net.N1 || slot == net.E1 || slot == net.W1;
        EXPECT_EQ(slot->IsInScreen, !far);
    }
    ASSERT_EQ(level->Spawners.size(), 1u);
    EXPECT_EQ(level->Spawners[0].get(), net.SS);  // its forward neighbour S0 is in view
    EXPECT_EQ(net.SS->spawnebleRoadIndicies, std::vector<std::int32_t>{0});
    // N0 is in view though its neighbour S1 is not; S1's neighbours are all out of view.
    EXPECT_TRUE(net.N0->spawnebleRoadIndicies.empty());
    EXPECT_TRUE(net.S1->spawnebleRoadIndicies.empty());
}

TEST(LevelGeneratorShuffle, ItReturnsTheSameElementsInEveryOrderAndLeavesTheInputAlone) {
    const std::vector<int> input{1, 2, 3};
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> out = LevelGenerator::Shuffle(input);
        std::vector<int> sorted = out;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, input);
        seen.insert(out);
    }
    // Three elements have 3! = 6 orders. With even odds, the chance that 200 draws miss one is
    // negligible, so the test does not depend on a seed.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(LevelGenerator::Shuffle(std::vector<int>{}).empty());
}

TEST_F(LevelGenerationTest, TheForwardRayMeetsTheGroundPlane) {
    Node& source = CreateNode("Source");
    source.setPosition({1, 10, 2});
    source.setEulerAngles({45, 0, 0});  // pitched down 45 degrees, towards +z
    const glm::vec3 hit = LevelGenerator::GetIntersectionWithY0Plane(source);
    EXPECT_NEAR(hit.x, 1, 1e-4);
    EXPECT_NEAR(hit.y, 0, 1e-4);
    // At 45 degrees the ray moves forward as far as it falls: 10 down to the plane takes z from 2
    // to 12 and leaves x at 1.
    EXPECT_NEAR(hit.z, 12, 1e-4);
    source.setEulerAngles({0, 30, 0});  // level: never meets it
    const glm::vec3 none = LevelGenerator::GetIntersectionWithY0Plane(source);
    // A ray that never meets the plane gives infinity in all three components, so callers can tell
    // it from a real point.
    EXPECT_TRUE(std::isinf(none.x) && none.x > 0 && std::isinf(none.y) && std::isinf(none.z));
}

}  // namespace
