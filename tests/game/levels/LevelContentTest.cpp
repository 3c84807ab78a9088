#include <gtest/gtest.h>

#include <memory>

#include <glm/geometric.hpp>

#include "game/flow/OrbitalCamera.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/spline/SplineFollower.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

TEST(LevelContentFieldOfView, HorizontalFieldOfViewBecomesVerticalAtTheAspect) {
    EXPECT_NEAR(LevelContent::VerticalFieldOfView(55, 0.5f), 92.30, 0.01);
    EXPECT_NEAR(LevelContent::VerticalFieldOfView(55, 9.0f / 16.0f), 85.57, 0.01);
    EXPECT_NEAR(LevelContent::VerticalFieldOfView(55, 1), 55, 1e-4);
}

/// The road fixture under a camera that sees all of it, with the generator, a flow
/// controller holding a car template, and the level content on the network's root.
class LevelContentTest : public testing_support::SceneFixture {
protected:
    LevelContentTest() {
        platform::Node& cameraNode = CreateNode("Camera");
        camera = &cameraNode.AddComponent<platform::Camera>();
        camera->isMain = true;
        cameraNode.setPosition({0, 400, 20});
        cameraNode.setEulerAngles({90, 0, 0});
        CreateNode("LevelGenerator").AddComponent<LevelGenerator>().screenSize = {540, 960};

        auto carNode = std::make_unique<platform::Node>("Car");
        carNode->layer = RoadFixture::vehicleLayer;
        auto& car = carNode->AddComponent<CarWithAI>();
        car.vehicleMask = RoadFixture::vehicleMask;
        auto& box = carNode->AddComponent<platform::BoxCollider>();
        box.size = {2, 1.5f, 4};
        box.isTrigger = true;
        carNode->AddComponent<platform::Rigidbody>().isKinematic = true;
        car.splineFollower.Reset(&carNode->AddComponent<platform::SplineFollower>());
        car.rotateParent.Reset(&carNode->AddChild("Rotate"));
        carTemplate = std::make_shared<platform::Template>(std::move(carNode));
        flow = &CreateNode("Flow").AddComponent<UIManager>();
        flow->CarPrefab = platform::TemplateRef<CarWithAI>(carTemplate);

        for (CarSlot* spawner : {net.SS, net.L0}) spawner->spawnebleRoadIndicies = {0};
        level = &net.root()->AddComponent<LevelContent>();
        level->CarParent.Reset(&net.root()->AddChild("Spawned"));
    }

    void Go() { net.Attach(*scene); }
    /// Frames until the spawn loop's next attempt has run: it waits 0.5 s of game time.
    void NextAttempt() { Step(30); }
    int Spawned(const CarSlot& slot) const {
        int n = 0;
        for (const auto& car : slot.Vehicles) n += car && car->IsGenerated;
        return n;
    }

    platform::Camera* camera = nullptr;
    UIManager* flow = nullptr;
    LevelContent* level = nullptr;
    std::shared_ptr<platform::Template> carTemplate;
    RoadFixture net{true};
};

TEST_F(LevelContentTest, CreationPublishesTheNewestLevel) {
    Go();
    EXPECT_EQ(LevelContent::Instance(), level);
    auto& next = CreateNode("Next level").AddComponent<LevelContent>();
    EXPECT_EQ(LevelContent::Instance(), &next);  // while the old one still exists
}

TEST_F(LevelContentTest, ActivationFramesTheCameraAndSetsTheFieldOfView) {
    auto& orbit = camera->node().AddComponent<OrbitalCamera>();
    platform::Node& target = net.root()->AddChild("Target");
    level->cameraTarget.Reset(&target);
    level->camZoom = 42;
    camera->setAspect(0.5f);
    Go();
    Step();
    EXPECT_EQ(orbit.target.get(), &target);
    EXPECT_EQ(orbit.distance, 42);
    EXPECT_NEAR(camera->fieldOfView, 92.30, 0.01);
    EXPECT_EQ(level->CameraTarget(), &target);
}

TEST_F(LevelContentTest, EachAttemptSpawnsAtTheFirstFreeSpawnerOnly) {
    level->Spawners = {platform::Ref<CarSlot>(net.SS), platform::Ref<CarSlot>(net.L0)};
    Go();
    Step(29);  // just short of 0.5 s
    EXPECT_EQ(Spawned(*net.SS) + Spawned(*net.L0), 0);
    Step(2);
    ASSERT_EQ(Spawned(*net.SS), 1);
    EXPECT_EQ(Spawned(*net.L0), 0);
    EXPECT_EQ(level->outsideCarCount, 9);

    CarWithAI& car = *net.SS->Vehicles.back();
    EXPECT_EQ(car.node().parent(), level->CarParent.get());
    EXPECT_EQ(car.CurrentRoad(), net.SS->Roads[0].get());
    // A route off the screen from the feeder: one turn at junction 0, then on.
    EXPECT_FALSE(car.direcitons.empty());
    EXPECT_TRUE(car.IsGenerated);

    // Half a second later the first spawner's new car is still within its first 10
    // units, so the second spawner gets the next car.
    NextAttempt();
    EXPECT_EQ(Spawned(*net.SS), 1);
    EXPECT_EQ(Spawned(*net.L0), 1);
    EXPECT_EQ(level->outsideCarCount, 8);
}

TEST_F(LevelContentTest, ASpawnedCarStandsAtItsRoadsStartBeforeItHasStarted) {
    // The physics step of the next frame runs before the car's start-up: it must not
    // find the car at the template's pose (the origin, inside junction 0).
    level->Spawners = {platform::Ref<CarSlot>(net.SS)};
    Go();
    for (int i = 0; i < 40 && net.SS->Vehicles.empty(); ++i) Step();
    ASSERT_EQ(net.SS->Vehicles.size(), 1u);
    const CarWithAI& car = *net.SS->Vehicles.front();
    ASSERT_FALSE(car.hasStarted());
    const platform::SplineSample start = net.SS->Roads[0]->Evaluate(0);
    EXPECT_LT(glm::distance(car.node().position(), start.position), 1e-4f);
    EXPECT_GT(glm::dot(car.node().forward(), start.forward), 0.999f);
}

TEST_F(LevelContentTest, ABlockedSpawnerWaitsUntilTheCarHasMovedOn) {
    level->Spawners = {platform::Ref<CarSlot>(net.SS)};
    // A car that cannot get going, 1.5 units into the feeder's 30.
    CarWithAI& blocker = net.AddCar("Blocker", net.SS->Roads[0].get(), 0.05);
    blocker.maxSpeed = 0;
    Go();
    for (int i = 0; i < 4; ++i) NextAttempt();
    EXPECT_EQ(Spawned(*net.SS), 0);
    EXPECT_EQ(level->outsideCarCount, 10);

    blocker.maxSpeed = 25;
    for (int i = 0; i < 6 && Spawned(*net.SS) == 0; ++i) NextAttempt();
    EXPECT_EQ(Spawned(*net.SS), 1);
    EXPECT_GE(blocker.splineFollower->percent() * net.SS->Roads[0]->length(), 10);
}

TEST_F(LevelContentTest, TheSpawnLoopFollowsGameTime) {
    level->Spawners = {platform::Ref<CarSlot>(net.SS)};
    Go();
    platform::Time::setTimeScale(0);
    Step(180);
    EXPECT_EQ(Spawned(*net.SS), 0);
    platform::Time::setTimeScale(1);
    Step(31);
    EXPECT_EQ(Spawned(*net.SS), 1);
}

TEST_F(LevelContentTest, WithoutSpawnersTheLoopRunsAndDoesNothing) {
    camera->node().AddComponent<OrbitalCamera>();
    Go();
    Step(120);
    EXPECT_EQ(level->outsideCarCount, 10);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

namespace {

TEST_F(LevelContentTest, ABoundedRoadIsFilledUpToItsCarsAndAWreckFreesAPlace) {
    level->Spawners = {platform::Ref<CarSlot>(net.SS), platform::Ref<CarSlot>(net.L0)};
    CarWithAI& placed = net.AddCar("Placed", net.W0->Roads[0].get(), 0.5);
    placed.maxSpeed = 0;  // stays on the road
    carTemplate->root()->GetComponent<CarWithAI>()->maxSpeed = 0;  // and so do the spawned ones
    level->maxCarsOnRoad = 2;
    Go();
    for (int i = 0; i < 6; ++i) NextAttempt();
    // The placed car and one spawned one fill the road: no further attempt spawns.
    EXPECT_EQ(Spawned(*net.SS) + Spawned(*net.L0), 1);
    EXPECT_EQ(level->outsideCarCount, 9);
    EXPECT_EQ(level->CarsOnRoad(), 2);

    placed.splineFollower->follow = false;  // a wreck is no longer traffic
    placed.IsCrashed = true;
    NextAttempt();
    EXPECT_EQ(Spawned(*net.SS) + Spawned(*net.L0), 2);
    EXPECT_EQ(level->CarsOnRoad(), 2);
}

}  // namespace
