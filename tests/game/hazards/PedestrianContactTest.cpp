#include <gtest/gtest.h>

#include "game/hazards/Pedestriant.h"
#include "platform/physics/BoxCollider.h"
#include "platform/animation/Animator.h"
#include "support/DrivingFixture.h"

using namespace platform;

namespace {

/// A pedestrian standing on the long lane, 40 units along it, with its own trigger
/// volume, and a car 20 units along the lane.
class PedestrianContactTest : public testing_support::DrivingFixture {
protected:
    PedestrianContactTest() {
        Node& ped = CreateNode("Pedestrian");
        ped.setPosition(net.L0->node().position() + glm::vec3(0, 0.5f, 40));
        auto& volume = ped.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {0.6f, 1.8f, 0.6f};
        animator = &ped.AddComponent<Animator>();
        walker = &ped.AddComponent<Pedestriant>();
        walker->animator = *animator;
        pedestrian = ped;
    }

    CarWithAI& car = LaneCar("Car", 20);
    Animator* animator = nullptr;
    Pedestriant* walker = nullptr;
    Ref<Node> pedestrian;
};

TEST_F(PedestrianContactTest, ASentCarThatRunsIntoAPedestrianKillsItAndStopsDead) {
    car.OnTap();  // standing still before its first frame: sent off at full throttle
    ASSERT_TRUE(car.isTriggered);
    StepSeconds(2.0);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FLOAT_EQ(car.splineFollower->followSpeed, 0);
    StepSeconds(2.1);
    EXPECT_FALSE(pedestrian);
}

TEST_F(PedestrianContactTest, CarefulTrafficPassesThePedestrianUnharmed) {
    StepSeconds(4.0);
    EXPECT_GT(Driven(car), 45);  // past the pedestrian
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(pedestrian);
}

}  // namespace
