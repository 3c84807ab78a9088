#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/road/RoadNetworkBuilder.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

class LevelGeneratorTest : public testing_support::SceneFixture {
protected:
    LevelGeneratorTest() {
        platform::Node& cameraNode = CreateNode("Camera");
        camera = &cameraNode.AddComponent<platform::Camera>();
        camera->isMain = true;
        platform::Node& generatorNode = CreateNode("LevelGenerator");
        generator = &generatorNode.AddComponent<LevelGenerator>();
    }

    /// Turns the camera away from the road network: every slot fails the live test.
    void LookAway() {
        camera->node().setPosition({0, 0, -200});
        camera->node().setEulerAngles({0, 180, 0});
    }
    /// A camera high above the network, looking down on all of it.
    void LookDown() {
        camera->node().setPosition({0, 400, 20});
        camera->node().setEulerAngles({90, 0, 0});
    }

    platform::Camera* camera = nullptr;
    LevelGenerator* generator = nullptr;
};

TEST_F(LevelGeneratorTest, CreationPublishesInstanceTakesMainCameraAndSwitchesItsNodeOff) {
    EXPECT_EQ(LevelGenerator::Instance(), generator);
    EXPECT_EQ(generator->_camera.get(), camera);
    EXPECT_FALSE(generator->node().activeSelf());
}

TEST_F(LevelGeneratorTest, ScreenTestIncludesTheEdgesAndNeverSeesBehindTheCamera) {
    // A point on the view axis projects to the centre pixel, (270, 480) on the
    // default 540 x 960 screen; a reference size of exactly that puts it on the edge.
    const glm::vec3 ahead{0, 0, 10};
    const glm::vec3 centre = camera->WorldToScreenPoint(ahead);
    ASSERT_EQ(centre.x, 270.0f);
    ASSERT_EQ(centre.y, 480.0f);

    // Positions are judged on the screen the camera draws, whatever the reference size:
    // a point just past the right edge of this 540-pixel screen is off it, though it
    // lies within 1080 reference pixels.
    const glm::vec3 pastEdge{5, 0, 10};
    ASSERT_GT(camera->WorldToScreenPoint(pastEdge).x, 540.0f);
    ASSERT_LT(camera->WorldToScreenPoint(pastEdge).x, 1080.0f);
    for (const glm::ivec2 size : {glm::ivec2{1080, 1920}, glm::ivec2{540, 960}, glm::ivec2{270, 480}}) {
        generator->screenSize = size;
        EXPECT_TRUE(generator->IsInScreen(ahead, false));
        EXPECT_FALSE(generator->IsInScreen(pastEdge, false));
    }

    // Behind the camera the projection lands on the centre pixel too; the depth rules it out.
    generator->screenSize = {540, 960};
    EXPECT_FALSE(generator->IsInScreen({0, 0, -10}, false));
    EXPECT_FALSE(generator->IsInScreen({0, 0, -10}, true));

    // The preferred band: u = v = 0.5 exactly, bounds inclusive on both sides.
    struct Band {
        glm::vec2 width, height;
        bool inside;
    };
    const float above = std::nextafter(0.5f, 1.0f), below = std::nextafter(0.5f, 0.0f);
    for (const Band& band : {Band{{0.5f, 0.5f}, {0.5f, 0.5f}, true}, Band{{0, 0.5f}, {0.5f, 1}, true},
                             Band{{above, 1}, {0, 1}, false}, Band{{0, below}, {0, 1}, false},
                             Band{{0, 1}, {above, 1}, false}, Band{{0, 1}, {0, below}, false}}) {
        generator->widthRatio = band.width;
        generator->heightRatio = band.height;
        EXPECT_EQ(generator->IsInScreen(ahead, true), band.inside)
            << band.width.x << ".." << band.width.y << " x " << band.height.x << ".." << band.height.y;
    }
}

TEST_F(LevelGeneratorTest, PlainScreenTestCountsOnlyThePlayAreaBetweenTheBars) {
    // A point on the view axis is at v = 0.5; one 3 units up shows near the top edge.
    const glm::vec3 ahead{0, 0, 10};
    const glm::vec3 high{0, 3, 10};
    const float v = camera->WorldToScreenPoint(high).y / 960.0f;
    ASSERT_GT(v, 0.75f);
    ASSERT_LT(v, 1.0f);
    struct Case {
        glm::vec2 play;
        bool aheadInside, highInside;
    };
    for (const Case& c : {Case{{0, 1}, true, true}, Case{{0.11f, 0.83f}, true, v <= 0.83f},
                          Case{{0.11f, 0.75f}, true, false}, Case{{0.6f, 1}, false, true}}) {
        generator->playHeightRatio = c.play;
        EXPECT_EQ(generator->IsInScreen(ahead, false), c.aheadInside) << c.play.x << ".." << c.play.y;
        EXPECT_EQ(generator->IsInScreen(high, false), c.highInside) << c.play.x << ".." << c.play.y;
    }
    // The preferred band is judged on its own bounds.
    generator->playHeightRatio = {0.6f, 1};
    generator->heightRatio = {0, 1};
    EXPECT_TRUE(generator->IsInScreen(ahead, true));
}

class ExitPathTest : public LevelGeneratorTest {
protected:
    ExitPathTest() { net.Attach(*scene); }

    void SetShown(std::initializer_list<CarSlot*> shown) {
        for (CarSlot* slot : net.all) slot->IsInScreen = false;
        for (CarSlot* slot : shown) slot->IsInScreen = true;
    }
    static std::size_t Index(Direction d) { return DirectionIndex(d); }

    RoadFixture net;
};

TEST_F(ExitPathTest, PlainRoadWhoseNextSlotIsOffScreenGetsOneForward) {
    LookAway();
    CarWithAI& car = net.AddCar("Car", net.SS->Roads[0].get(), 0.2);
    generator->AddExitPathForCar(car, true);
    EXPECT_EQ(car.direcitons, (std::vector<Direction>{Direction::FORWARD}));
    EXPECT_EQ(car.defaultRoad.get(), net.SS->Roads[0].get());

    // The list is appended to, never cleared.
    generator->AddExitPathForCar(car, true);
    EXPECT_EQ(car.direcitons, (std::vector<Direction>{Direction::FORWARD, Direction::FORWARD}));
}

TEST_F(ExitPathTest, SpawnedCarWithOnlyItsLeftNeighbourOnScreenTurnsLeftOnItsLeftRoad) {
    LookAway();
    SetShown({net.WOut0});
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        platform::Random::InitState(seed);
        CarWithAI& car = net.AddCar("Spawned", net.S0->Roads[0].get(), 0);
        generator->AddExitPathForCar(car, true);
        EXPECT_EQ(car.direcitons, (std::vector<Direction>{Direction::LEFT})) << "seed " << seed;
        EXPECT_EQ(car.defaultRoad.get(), net.S0->Roads[Index(Direction::LEFT)].get());
        EXPECT_EQ(car.CurrentRoad(), net.S0->Roads[Index(Direction::LEFT)].get());
        // Installed through SetupDefultRoad: still listed once on its slot.
        int listed = 0;
        for (const auto& v : net.S0->Vehicles) listed += v.get() == &car;
        EXPECT_EQ(listed, 1);
        platform::DestroyImmediate(&car.node());
    }
}

TEST_F(ExitPathTest, WithoutStoredVisibilityACarOnAJunctionGetsExactlyOneTurn) {
    SetShown({});
    std::vector<bool> seen(3, false);
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        platform::Random::InitState(seed);
        CarWithAI& car = net.AddCar("Placed", net.S0->Roads[0].get(), 0);
        generator->AddExitPathForCar(car, false);
        ASSERT_EQ(car.direcitons.size(), 1u) << "seed " << seed;
        const std::size_t turn = Index(car.direcitons[0]);
        seen[turn] = true;
        // Authoring only stores the road; the car stays on the road it was set up on.
        EXPECT_EQ(car.defaultRoad.get(), net.S0->Roads[turn].get());
        EXPECT_EQ(car.CurrentRoad(), net.S0->Roads[0].get());
        platform::DestroyImmediate(&car.node());
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, true}));
}

TEST_F(ExitPathTest, GroupedCarKeepsTheRoadItWasPlacedOnEvenOffScreen) {
    SetShown({});
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        platform::Random::InitState(seed);
        CarWithAI& car = net.AddCar("Grouped", net.S0->Roads[Index(Direction::RIGHT)].get(), 0);
        car.IntersectionNo = 0;
        generator->AddExitPathForCar(car, false);
        EXPECT_EQ(car.direcitons, (std::vector<Direction>{Direction::RIGHT})) << "seed " << seed;
        EXPECT_EQ(car.defaultRoad.get(), net.S0->Roads[Index(Direction::RIGHT)].get());
        platform::DestroyImmediate(&car.node());
    }
}

TEST_F(ExitPathTest, RouteRunsThroughTheVisibleJunctionsToTheFirstSlotOffScreen) {
    LookDown();
    SetShown({net.SS, net.S0, net.N0, net.S1});
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        platform::Random::InitState(seed);
        CarWithAI& car = net.AddCar("Car", net.SS->Roads[0].get(), 0);
        generator->AddExitPathForCar(car, false);
        // Follow the route: one turn per junction slot; it must end off the screen.
        CarSlot* slot = net.SS;
        std::size_t used = 0;
        while (slot->IsInScreen && used <= car.direcitons.size()) {
            if (!slot->IsIntersection()) {
                slot = slot->Forward.get();
                continue;
            }
            ASSERT_LT(used, car.direcitons.size()) << "seed " << seed;
            slot = slot->NextSlots[Index(car.direcitons[used++])].get();
            ASSERT_NE(slot, nullptr);
        }
        EXPECT_EQ(used, car.direcitons.size()) << "seed " << seed;
        EXPECT_FALSE(slot->IsInScreen) << "seed " << seed;
        platform::DestroyImmediate(&car.node());
    }
}

/// Two junction approaches leading into each other, both marked visible.
class LoopTest : public LevelGeneratorTest {
protected:
    CarWithAI& CarOn(platform::Node& parent, platform::SplinePath* road) {
        auto& car = parent.AddChild("Car").AddComponent<CarWithAI>();
        car.SetupDefultRoad(road);
        return car;
    }
};

TEST_F(LoopTest, VisibleLoopsEndTheWalkAtTheBoundWithAnError) {
    LookDown();
    for (int intersectionNo : {-1, 0}) {
        log.Clear();
        platform::Node& level = CreateNode("Level");
        RoadNetworkBuilder network(level);
        CarSlot& a = network.Slot("A", {0, 0, 0}, 0, intersectionNo);
        CarSlot& b = network.Slot("B", {0, 0, 30}, 0, intersectionNo);
        RoadNetworkBuilder::Link(a, &b, nullptr, nullptr);
        RoadNetworkBuilder::Link(b, &a, nullptr, nullptr);
        CarWithAI& car = CarOn(level, a.Roads[0].get());

        generator->AddExitPathForCar(car, false);
        EXPECT_TRUE(log.Contains("exit route cut off after 6 slots")) << "IntersectionNo " << intersectionNo;
        EXPECT_EQ(log.Errors().size(), 1u);
        // Plain slots take no turns; junction slots one per slot passed.
        EXPECT_EQ(car.direcitons.size(), intersectionNo == -1 ? 0u : 7u);
        platform::DestroyImmediate(&level);
    }
}

}  // namespace
