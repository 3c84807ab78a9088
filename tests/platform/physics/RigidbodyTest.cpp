/*
 * Drives rigid bodies through forces, constraints, body changes and destruction, then reads the
 * outcome from nodes, velocities and rays. Step counts frames, 1/60 s each unless a length is
 * passed, while the simulation advances in fixed steps of 0.02 s, so 60 frames make 50 steps.
 * Forces and velocities are set first and show in the node's pose only after stepping. Several
 * tests change a body in the middle of its life, during contact delivery or just before a kick,
 * and check that it stays in the world with a sensible velocity.
 */
#include <gtest/gtest.h>

#include "support/PhysicsFixture.h"

using namespace platform;
using testing_support::ContactLog;

namespace {

using RigidbodyTest = testing_support::PhysicsFixture;

// The boxes fall in separate lanes 10 apart in z, so they cannot touch. Friction grows with weight
// just as inertia does, so mass cancels out and both should slide to a stop at about the same x.
TEST_F(RigidbodyTest, AVelocityChangeSlidesTheBoxWhichFallsAndRestsOnTheGround) {
    Ground();
    BoxCollider& light = Box("light", {.position = {0, 3, 0}, .body = Body::Dynamic});
    BoxCollider& heavy = Box("heavy", {.position = {0, 3, 10}, .body = Body::Dynamic});
    heavy.attachedRigidbody()->mass = 50;
    for (BoxCollider* box : {&light, &heavy}) box->attachedRigidbody()->AddForce({4, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(light.attachedRigidbody()->velocity().x, 4, 1e-5);
    EXPECT_NEAR(heavy.attachedRigidbody()->velocity().x, 4, 1e-5) << "mass is ignored";

    Step(6);
    // Six frames are 0.1 s, about 0.4 units at speed 4. The bound of 0.3 still holds if one fixed
    // step of 0.08 units is not yet due.
    EXPECT_GT(light.node().position().x, 0.3f);
    EXPECT_LT(light.node().position().y, 3);
    StepSeconds(5);
    Rigidbody& rb = *light.attachedRigidbody();
    EXPECT_NEAR(light.node().position().y, 0.5f, 0.02f) << "resting on the ground, not in it";
    EXPECT_GT(light.node().position().x, 1);
    EXPECT_NEAR(glm::length(rb.velocity()), 0, 0.05f);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_NEAR(heavy.node().position().x, light.node().position().x, 0.05f);
}

// Drag is zero so that the full 1.5 radians, about 86 degrees, are turned; read as degrees, the
// same number would hardly move the node. One fixed step turns 0.03 radians, which near this angle
// shifts the cosine by more than the tolerance, so even one step too few fails.
TEST_F(RigidbodyTest, AngularVelocityTurnsTheNodeInRadiansPerSecond) {
    BoxCollider& box = Box("spinner", {.body = Body::Dynamic});
    Rigidbody& rb = *box.attachedRigidbody();
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.setAngularVelocity({0, 1.5f, 0});
    Step(60);  // 50 fixed steps: one second
    const glm::vec3 f = box.node().forward();
    EXPECT_NEAR(f.x, std::sin(1.5f), 0.02f) << "about y, positive turns forward towards +x";
    EXPECT_NEAR(f.z, std::cos(1.5f), 0.02f);
    EXPECT_NEAR(box.node().position().y, 0, 1e-5) << "gravity off";
}

// The push asks for both x and z, and only z may show: half a second at speed 2 is about 1 unit.
// With gravity off, a forward vector that has not changed proves that the spin on all three axes
// was dropped.
TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    BoxCollider& box = Box("frozen", {.body = Body::Dynamic});
    Rigidbody& rb = *box.attachedRigidbody();
    rb.useGravity = false;
    rb.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    rb.AddForce({3, 0, 2}, ForceMode::VelocityChange);
    rb.setAngularVelocity({1, 2, 3});
    Step(30);
    EXPECT_NEAR(box.node().position().x, 0, 1e-5);
    EXPECT_GT(box.node().position().z, 0.5f);
    EXPECT_NEAR(glm::length(box.node().forward() - glm::vec3(0, 0, 1)), 0, 1e-5);
}

// The second ray starts at z = 25, past the mover's far face at 20.5, so that it can reach the
// wall's near face at 39.5.
TEST_F(RigidbodyTest, KinematicBodiesFollowTheirNodeAndStaticCollidersToo) {
    BoxCollider& mover = Box("mover", {.body = Body::Kinematic, .trigger = true});
    BoxCollider& wall = Box("wall", {.position = {0, 0, 5}});
    Step(2);
    mover.node().setPosition({0, 0, 20});
    wall.node().setPosition({0, 0, 40});
    Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &mover);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4);
    ASSERT_TRUE(Physics::Raycast({0, 0, 25}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &wall);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4);
}

// The crash of two cars: kinematic triggers touch; each becomes a kicked dynamic
// body with a solid collider, in the middle of the contact delivery.
struct Crasher : Component {
    int contacts = 0;
    void OnTriggerEnter(Collider& other) override {
        ++contacts;
        auto* rb = GetComponent<Rigidbody>();
        // Later contacts are still counted, but the body is kicked only the first time, while it
        // is kinematic.
        if (!rb->isKinematic) return;
        // Comes before AddForce, because a kinematic body does not respond to forces.
        rb->isKinematic = false;
        glm::vec3 away = node().position() - other.node().position();
        // Keeps the push level apart from the small lift added below. The two nodes must differ in
        // x or z, since normalizing a zero vector gives no direction.
        away.y = 0;
        rb->AddForce(glm::vec3(0, 0.1f, 0) + 3.0f * glm::normalize(away), ForceMode::VelocityChange);
        GetComponent<Collider>()->isTrigger = false;
    }
};

TEST_F(RigidbodyTest, CarsTurnedSolidAndDynamicInTheirContactStayInTheWorld) {
    Ground();
    BoxCollider& a = Box("a", {.position = {-3, 0.5f, 0}, .body = Body::Kinematic, .trigger = true});
    BoxCollider& b = Box("b", {.position = {3, 0.5f, 0}, .body = Body::Kinematic, .trigger = true});
    auto& crashA = a.node().AddComponent<Crasher>();
    auto& crashB = b.node().AddComponent<Crasher>();
    // Unit boxes 6 apart that close in by 0.2 a frame touch after about 25 frames; the limit of 60
    // ends the loop if no contact is ever reported.
    for (int i = 0; i < 60 && crashA.contacts == 0; ++i) {
        a.node().Translate({0.1f, 0, 0});
        b.node().Translate({-0.1f, 0, 0});
        Step();
    }
    ASSERT_EQ(crashA.contacts, 1);
    // Whichever car is called first has already turned itself solid, and the other must still be
    // told of the contact.
    EXPECT_EQ(crashB.contacts, 1);
    EXPECT_FALSE(a.isTrigger);
    const float gapAtCrash = b.node().position().x - a.node().position().x;

    StepSeconds(4);
    EXPECT_EQ(crashA.contacts, 1) << "a solid pair is not a trigger contact";
    EXPECT_EQ(World().colliderCount(), 3u);
    EXPECT_GT(b.node().position().x - a.node().position().x, gapAtCrash + 1) << "kicked apart";
    EXPECT_NEAR(a.node().position().y, 0.5f, 0.05f) << "resting on the ground as a solid body";
    EXPECT_NEAR(b.node().position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(a.node().position() + glm::vec3(0, 5, 0), {0, -1, 0}, 10, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &a);

    // A kinematic trigger driven into a crashed car still makes contact.
    BoxCollider& c = Box("c", {.position = {a.node().position().x, 0.6f, 5}, .body = Body::Kinematic, .trigger = true});
    auto& logC = c.node().AddComponent<ContactLog>();
    // Centres 0.8 apart in z leave unit boxes overlapping by about 0.2. The car is dynamic by now,
    // so its counter goes up without another kick.
    c.node().setPosition(a.node().position() + glm::vec3(0, 0.1f, 0.8f));
    Step(2);
    EXPECT_EQ(logC.others, std::vector<std::string>{"a"});
    EXPECT_EQ(crashA.contacts, 2);
}

TEST_F(RigidbodyTest, AnAttachedPartSwitchedOnAndMadeDynamicIsFlungAtOnce) {
    // A wheel rides on its car with its collider off and a kinematic body; thrown,
    // it gets its collider back, turns dynamic and is kicked in the same call.
    Node& car = CreateNode("car");
    Node& wheel = CreateNode("wheel", &car);
    wheel.setLocalPosition({1, 0, 0});
    auto& collider = wheel.AddComponent<BoxCollider>();
    auto& rb = wheel.AddComponent<Rigidbody>();
    rb.isKinematic = true;
    collider.setEnabled(false);
    car.setPosition({0, 5, 0});
    Step(5);
    EXPECT_EQ(World().colliderCount(), 0u);

    // Must keep the world position (1, 5, 0). One second at velocity (5, 1, 0) then ends at (6, 6,
    // 0), as checked below.
    wheel.SetParent(nullptr);
    collider.setEnabled(true);
    rb.isKinematic = false;
    rb.useGravity = false;
    rb.AddForce({5, 1, 0}, ForceMode::VelocityChange);
    rb.setAngularVelocity({0, 20, 0});
    // Read before any step: the kick must not be lost because the body turned dynamic only just
    // before.
    EXPECT_EQ(rb.velocity(), glm::vec3(5, 1, 0));
    Step(60);
    EXPECT_NEAR(glm::distance(wheel.position(), glm::vec3(6, 6, 0)), 0, 0.01f);
    // Drag of 0.05 leaves 95 percent of the spin after one second, 20 * 0.95 = 19.
    EXPECT_NEAR(rb.angularVelocity().y, 20 * std::pow(1 - 0.05f, 1.0f), 0.2f) << "turning, slowed by angular drag";
}

// The count starts at four, ground included. The two immediate removals take it to two at once,
// while the deferred one needs the end of the frame.
TEST_F(RigidbodyTest, DestroyedCollidersLeaveTheWorld) {
    Ground();
    BoxCollider& late = Box("late", {.position = {0, 0.5f, 5}, .body = Body::Dynamic});
    BoxCollider& now = Box("now", {.position = {0, 0.5f, 10}});
    BoxCollider& part = Box("part", {.position = {0, 0.5f, 15}});
    Step();
    ASSERT_EQ(World().colliderCount(), 4u);

    Destroy(late.node());
    EXPECT_EQ(World().colliderCount(), 4u) << "until the end of the frame";
    DestroyImmediate(now.node());
    DestroyImmediate(part);  // the component alone
    EXPECT_EQ(World().colliderCount(), 2u);
    Step();
    EXPECT_EQ(World().colliderCount(), 1u);
    // At y = 0.5 the ray passes above the ground and through all three former places.
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100));
}

TEST_F(RigidbodyTest, RemovingTheRigidbodyLeavesAStaticCollider) {
    Ground();
    BoxCollider& box = Box("box", {.position = {0, 3, 0}, .body = Body::Dynamic});
    Step(10);
    const float y = box.node().position().y;
    ASSERT_LT(y, 3);
    DestroyImmediate(*box.attachedRigidbody());
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    Step(30);
    EXPECT_EQ(box.node().position().y, y);
    // The top of the box is at y + 0.5, so the ray reaches just 0.1 into it. It hits only if the
    // collider stayed where the node stopped.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 10 - y - 0.4f));
}

TEST_F(RigidbodyTest, AKinematicTriggerTurnedSolidPushesWithItsStepVelocity) {
    // One pusher is solid from the start; the other passes as a trigger until it
    // touches its box, then turns solid. Both must push at the speed they move.
    struct Lane {
        BoxCollider* pusher;
        BoxCollider* target;
    };
    Lane lanes[2];
    for (int i = 0; i < 2; ++i) {
        const float z = 10.0f * static_cast<float>(i);
        lanes[i].pusher = &Box(i ? "solid pusher" : "trigger pusher",
                               {.position = {-4, 0, z}, .body = Body::Kinematic, .trigger = i == 0});
        lanes[i].target = &Box("target", {.position = {0, 0, z}, .body = Body::Dynamic});
        lanes[i].target->attachedRigidbody()->useGravity = false;
    }
    // One frame here is exactly one fixed step, so 0.05 / 0.02 gives the 2.5.
    constexpr float stepLength = 0.05f;  // 2.5 units per second at 0.02 s a frame
    for (int frame = 0; frame < 80; ++frame) {
        for (Lane& lane : lanes) lane.pusher->node().Translate({stepLength, 0, 0});
        // The faces meet with the pusher at x = -1, after about 60 of the 80 frames, which leaves
        // some 20 frames of pushing. Had its velocity been taken from the pose at the start, 3
        // units in one step would read as 150 units per second.
        if (lanes[0].pusher->isTrigger && lanes[0].pusher->node().position().x >= -1) lanes[0].pusher->isTrigger = false;
        Step(1, 0.02f);
    }
    // Without the switch, the comparison below would say nothing about a pusher that turned solid.
    ASSERT_FALSE(lanes[0].pusher->isTrigger);
    const float solid = lanes[1].target->attachedRigidbody()->velocity().x;
    const float turned = lanes[0].target->attachedRigidbody()->velocity().x;
    EXPECT_GT(solid, 1.0f) << "pushed";
    EXPECT_NEAR(turned, solid, 0.5f) << "not flung by a velocity from a stale pose";
}

}  // namespace
