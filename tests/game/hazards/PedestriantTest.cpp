/*
 * Checks a pedestrian on its own: walking a looping path, dying through Die or through contact
 * with a car, and being removed afterwards. The fixture's members build the scene and the
 * constructor wires it, with the car's node inactive so that it stays where a test puts it. Tests
 * run a first Step so the walker can set itself up, and the ones about dying then call Die or
 * OnTriggerEnter directly instead of waiting for a physics contact.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/hazards/Pedestriant.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/animation/Animator.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A pedestrian walking a 4-unit path with one ragdoll body, and a car kept asleep
/// (its node inactive) that stands where a test puts it.
class PedestriantTest : public testing_support::SceneFixture {
protected:
    PedestriantTest() {
        Node& pathNode = CreateNode("Walk");
        // 4 units at speed 6 take 2/3 s, or 40 frames, so the 120 frames stepped in the first test
        // cover about three walks.
        path.SetPoints(std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 4}});
        (void)pathNode;
        follower.spline = path;
        follower.followSpeed = 6;
        walker.splineFollower = follower;
        walker.animator = animator;
        Node& limb = pedNode.AddChild("Limb");
        limb.setLocalPosition({0, 1, 0});
        limb.AddComponent<BoxCollider>().size = glm::vec3(0.3f);
        ragdoll = &limb.AddComponent<Rigidbody>();
        ragdoll->isKinematic = true;
        ragdoll->useGravity = false;
        walker.ragdollRigidbodies.emplace_back(ragdoll);

        carNode.SetActive(false);
        car = &carNode.AddComponent<CarWithAI>();
        carCollider = &carNode.AddComponent<BoxCollider>();
        car->splineFollower = carNode.AddComponent<SplineFollower>();
        car->splineFollower->followSpeed = 8;
    }

    // Members are created in declaration order before the constructor body runs, so pedNode has to
    // stand ahead of the components added to it.
    SplinePath& path = CreateNode("Path").AddComponent<SplinePath>();
    Node& pedNode = CreateNode("Pedestrian");
    SplineFollower& follower = pedNode.AddComponent<SplineFollower>();
    Animator& animator = pedNode.AddComponent<Animator>();
    Pedestriant& walker = pedNode.AddComponent<Pedestriant>();
    Rigidbody* ragdoll = nullptr;
    Node& carNode = CreateNode("Car");
    CarWithAI* car = nullptr;
    BoxCollider* carCollider = nullptr;
};

TEST_F(PedestriantTest, TheWalkStartsOverInTheFrameItReachesTheEnd) {
    Step();
    EXPECT_FALSE(ragdoll->collider() && ragdoll->collider()->enabled());
    EXPECT_FALSE(ragdoll->node().GetComponent<BoxCollider>()->enabled());
    bool wrapped = false;
    double last = follower.percent();
    for (int i = 0; i < 120; ++i) {
        Step(1, kFrame);
        ASSERT_LT(follower.percent(), 1.0) << "frame " << i;
        // A percent lower than the last one marks the wrap; it must land on exactly 0 with the
        // node back at the start in the same frame.
        if (follower.percent() < last) {
            wrapped = true;
            EXPECT_EQ(follower.percent(), 0.0);
            EXPECT_NEAR(pedNode.position().z, 0, 1e-4);
        }
        last = follower.percent();
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(PedestriantTest, DieStopsTheCarAndFlingsTheRagdollAwayFromIt) {
    Step();
    // The car stands 3 units to the -x side, so the push is along +x; with gravity off the speed
    // of 5 is unchanged after three frames.
    carNode.setPosition(pedNode.position() + glm::vec3(-3, 0, 0));
    walker.Die(*car);
    EXPECT_FLOAT_EQ(car->splineFollower->followSpeed, 0);
    EXPECT_FALSE(animator.enabled());
    EXPECT_FALSE(ragdoll->isKinematic);
    EXPECT_TRUE(ragdoll->node().GetComponent<BoxCollider>()->enabled());
    const glm::vec3 walkedTo = pedNode.position();
    Step(3, kFrame);
    EXPECT_NEAR(ragdoll->velocity().x, 5, 1e-3);
    EXPECT_NEAR(ragdoll->velocity().z, 0, 1e-3);
    EXPECT_NEAR(glm::distance(pedNode.position(), walkedTo), 0, 1e-5);  // no longer walking
}

TEST_F(PedestriantTest, ACarAtThePedestriansPositionGivesNoPush) {
    Step();
    // With both at one point there is no direction to push in; normalising that zero vector would
    // give NaN, so the body must stay at rest.
    carNode.setPosition(pedNode.position());
    walker.Die(*car);
    Step(3, kFrame);
    EXPECT_NEAR(glm::length(ragdoll->velocity()), 0, 1e-4);
}

TEST_F(PedestriantTest, ItIsRemovedTwoSecondsOfRealTimeAfterDyingEvenWithTheGameFrozen) {
    Step();
    walker.Die(*car);
    Time::setTimeScale(0);
    Ref<Node> ped(pedNode);
    // 1.9 s and then 2.1 s bracket the two-second removal.
    StepSeconds(1.9, kFrame);
    EXPECT_TRUE(ped);
    StepSeconds(0.2, kFrame);
    EXPECT_FALSE(ped);
    Time::setTimeScale(1);
}

TEST_F(PedestriantTest, OnlyACarTouchedByThePlayersPlayKillsOnContact) {
    Step();
    walker.OnTriggerEnter(*carCollider);
    EXPECT_TRUE(animator.enabled());
    EXPECT_FLOAT_EQ(car->splineFollower->followSpeed, 8);

    car->isTriggered = true;
    walker.OnTriggerEnter(*carCollider);
    EXPECT_FALSE(animator.enabled());
    EXPECT_FLOAT_EQ(car->splineFollower->followSpeed, 0);
}

}  // namespace
