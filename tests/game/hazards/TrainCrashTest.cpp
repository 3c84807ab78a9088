#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/hazards/Train.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "support/CrashFixture.h"
#include "support/LevelFixture.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

long CrashLines(const platform::LogCapture& log) {
    const std::vector<std::string> lines = log.Messages();
    return std::count(lines.begin(), lines.end(), std::string("CRASH"));
}

/// The level fixture and a train: a solid box on a kinematic body, parked far off to
/// the east until a test drives it.
class TrainCrashTest : public testing_support::LevelFixture {
protected:
    TrainCrashTest() {
        platform::Node& trainNode = CreateNode("Train");
        trainNode.setPosition({400, 0.5f, 0});
        trainNode.AddComponent<platform::BoxCollider>().size = {3, 2, 12};
        trainNode.AddComponent<platform::Rigidbody>().isKinematic = true;
        train = &trainNode.AddComponent<Train>();
    }

    /// A standing car on the feeder south of junction 0, its body made crashable.
    CarWithAI& Car() {
        CarWithAI& car = net.AddCar("Car", net.SS->Roads[0].get(), 0.5);
        Step();
        body.Dress(car);
        car.splineFollower->followSpeed = 0;
        car.setEnabled(false);  // stays where it is
        return car;
    }

    Train* train = nullptr;
    testing_support::CrashBody body;
};

TEST_F(TrainCrashTest, ATrainCrashesOnlyCarsThatPlayHasTouchedAndThatAreInView) {
    enum Touch { NONE, TRIGGERED, TAPPED_FOR_STOP, LOCKED_TRIGGERED };
    struct Case {
        const char* what;
        Touch touch;
        bool onScreen;
        bool crash;
    };
    const Case cases[] = {
        {"untouched traffic", NONE, true, false},
        {"a sent car", TRIGGERED, true, true},
        {"a tap-stopped car", TAPPED_FOR_STOP, true, true},
        {"a sent car off screen", TRIGGERED, false, false},
        {"a tutorial-locked car", LOCKED_TRIGGERED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarWithAI& car = Car();
        car.isTriggered = c.touch == TRIGGERED || c.touch == LOCKED_TRIGGERED;
        car.isTappedForStop = c.touch == TAPPED_FOR_STOP;
        car.isCrashLockedFromTutorial = c.touch == LOCKED_TRIGGERED;
        LookAt(c.onScreen ? car.node().position() : glm::vec3(500, 0, 500), 30);
        const int before = flow->CrashCount;
        log.Clear();
        train->OnTriggerEnter(*car._collider);
        car.OnTriggerEnter(*train->GetComponent<platform::BoxCollider>());  // the car hears of it too
        EXPECT_EQ(flow->CrashCount - before, c.crash ? 1 : 0);
        EXPECT_EQ(CrashLines(log), c.crash ? 1 : 0);
        EXPECT_EQ(car.IsCrashed, c.crash);
        platform::DestroyImmediate(&car.node());
    }
}

TEST_F(TrainCrashTest, ATrainRunningIntoASentCarWrecksItAndKicksItAwayOnce) {
    CarWithAI& car = Car();
    car.isTriggered = true;
    LookAt(car.node().position(), 40);
    const glm::vec3 at = car.node().position();
    // The train comes from the west along +x, its box across the car's road.
    platform::Node& trainNode = train->node();
    trainNode.setEulerAngles({0, 90, 0});
    trainNode.setPosition(at + glm::vec3(-20, 0.5f, 0));
    for (int i = 0; i < 90 && !car.IsCrashed; ++i) {
        trainNode.Translate(glm::vec3(0, 0, 0.5f));
        Step();
    }
    ASSERT_TRUE(car.IsCrashed);
    EXPECT_EQ(flow->CrashCount, 1);
    EXPECT_EQ(CrashLines(log), 1);
    EXPECT_FALSE(car._collider->isTrigger);  // now a solid wreck the train shoves on
    Step(3);
    EXPECT_GT(car.rb->velocity().x, 1);  // kicked away from the train, east
    for (int i = 0; i < 30; ++i) {
        trainNode.Translate(glm::vec3(0, 0, 0.5f));
        Step();
    }
    EXPECT_EQ(flow->CrashCount, 1);  // the wreck is shoved, not counted again
}

}  // namespace
