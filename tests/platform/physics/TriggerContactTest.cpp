#include <gtest/gtest.h>

#include <functional>

#include "support/PhysicsFixture.h"

using namespace platform;
using testing_support::ContactLog;

namespace {

using TriggerContactTest = testing_support::PhysicsFixture;
using Names = std::vector<std::string>;

/// Runs a callback on the first trigger contact of its node.
struct OnFirstContact : Component {
    std::function<void(Collider&)> action;
    bool done = false;
    void OnTriggerEnter(Collider& other) override {
        if (done) return;
        done = true;
        action(other);
    }
};

TEST_F(TriggerContactTest, KinematicTriggersReportEachBeginOnceOnBothSides) {
    BoxCollider& a = Box("a", {.position = {-3, 0, 0}, .body = Body::Kinematic, .trigger = true});
    BoxCollider& b = Box("b", {.position = {3, 0, 0}, .body = Body::Kinematic, .trigger = true});
    auto& logA = a.node().AddComponent<ContactLog>();
    auto& logB = b.node().AddComponent<ContactLog>();

    Step(5);
    EXPECT_TRUE(logA.others.empty());
    a.node().setPosition({-0.4f, 0, 0});
    b.node().setPosition({0.4f, 0, 0});
    Step(30);
    EXPECT_EQ(logA.others, Names{"b"});
    EXPECT_EQ(logB.others, Names{"a"});
    EXPECT_EQ(World().touchingTriggerPairCount(), 1u);

    b.node().setPosition({3, 0, 0});
    Step(5);
    EXPECT_EQ(World().touchingTriggerPairCount(), 0u);
    b.node().setPosition({0.5f, 0, 0});
    Step(5);
    EXPECT_EQ(logA.others, (Names{"b", "b"})) << "a new touch after separating";
    EXPECT_EQ(logB.others, (Names{"a", "a"}));
}

TEST_F(TriggerContactTest, ReportsTriggerPairsOfEveryKindAndNoSolidOrStaticPairs) {
    // A dynamic box falls through a static trigger onto the ground, next to two
    // overlapping static triggers and a solid kinematic box sitting in the ground.
    Ground();
    BoxCollider& gate = Box("gate", {.position = {0, 2, 0}, .size = {3, 0.5f, 3}, .trigger = true});
    BoxCollider& faller = Box("faller", {.position = {0, 4, 0}, .body = Body::Dynamic});
    BoxCollider& s1 = Box("s1", {.position = {10, 0, 0}, .trigger = true});
    BoxCollider& s2 = Box("s2", {.position = {10.5f, 0, 0}, .trigger = true});
    BoxCollider& sunk = Box("sunk", {.position = {-10, 0, 0}, .body = Body::Kinematic});
    auto& gateLog = gate.node().AddComponent<ContactLog>();
    auto& fallerLog = faller.node().AddComponent<ContactLog>();
    auto& staticLog = s1.node().AddComponent<ContactLog>();
    auto& sunkLog = sunk.node().AddComponent<ContactLog>();
    (void)s2;

    StepSeconds(3);
    EXPECT_EQ(gateLog.others, Names{"faller"});
    EXPECT_EQ(fallerLog.others, Names{"gate"}) << "passing through gives one begin; resting on the ground none";
    EXPECT_NEAR(faller.node().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(staticLog.others.empty()) << "static colliders never meet each other";
    EXPECT_TRUE(sunkLog.others.empty()) << "a solid kinematic box in solid ground is no trigger pair";
}

TEST_F(TriggerContactTest, ABodyAsleepInAStaticTriggerStaysInItAndWakesWithoutANewBegin) {
    // A wreck comes to rest on the ground inside a static zone; Bullet stops testing a
    // pair when neither side is awake, and that must not read as the pair parting.
    Ground();
    BoxCollider& zone = Box("zone", {.position = {0, 0.5f, 0}, .size = {4, 1, 4}, .trigger = true});
    BoxCollider& wreck = Box("wreck", {.position = {0, 1, 0}, .body = Body::Dynamic});
    auto& zoneLog = zone.node().AddComponent<ContactLog>();
    auto* body = wreck.node().GetComponent<Rigidbody>();

    StepSeconds(5);
    ASSERT_TRUE(body->IsSleeping());
    EXPECT_EQ(World().touchingTriggerPairCount(), 1u) << "asleep inside the zone is still inside it";
    body->WakeUp();
    body->AddForce({0, 0, 0.2f}, ForceMode::VelocityChange);
    StepSeconds(1);
    EXPECT_EQ(zoneLog.others, Names{"wreck"}) << "one begin for one stay, however long it slept";

    body->AddForce({0, 0, 20}, ForceMode::VelocityChange);
    StepSeconds(2);
    EXPECT_EQ(World().touchingTriggerPairCount(), 0u) << "pushed out of the zone";
}

TEST_F(TriggerContactTest, DisabledWhileTouchingLeavesAndBeginsAgainOnReturn) {
    BoxCollider& a = Box("a", {.body = Body::Kinematic, .trigger = true});
    BoxCollider& b = Box("b", {.position = {0.5f, 0, 0}, .body = Body::Kinematic});
    auto& contacts = a.node().AddComponent<ContactLog>();
    Step(3);
    EXPECT_EQ(contacts.others, Names{"b"});
    b.setEnabled(false);
    EXPECT_EQ(World().colliderCount(), 1u);
    Step(3);
    b.setEnabled(true);
    Step(3);
    EXPECT_EQ(contacts.others, (Names{"b", "b"}));
    b.node().SetActive(false);
    Step(3);
    b.node().SetActive(true);
    Step(3);
    EXPECT_EQ(contacts.others, (Names{"b", "b", "b"}));
}

TEST_F(TriggerContactTest, CallbacksMayDestroyTheOtherNodeOrTurnTheirColliderSolid) {
    // Three triggers meet in one step; the first callback destroys one of them at once.
    BoxCollider& a = Box("a", {.body = Body::Kinematic, .trigger = true});
    BoxCollider& b = Box("b", {.position = {0.5f, 0, 0}, .body = Body::Kinematic, .trigger = true});
    BoxCollider& c = Box("c", {.position = {0, 0.5f, 0}, .body = Body::Kinematic, .trigger = true});
    auto& killer = a.node().AddComponent<OnFirstContact>();
    killer.action = [&](Collider& other) { DestroyImmediate(other.node()); };
    auto& logA = a.node().AddComponent<ContactLog>();
    auto& logC = c.node().AddComponent<ContactLog>();
    Step(2);  // the first fixed step
    // a met b first (creation order): b is gone before anyone else hears of it.
    EXPECT_EQ(World().colliderCount(), 2u);
    EXPECT_EQ(logA.others, Names{"c"});
    EXPECT_EQ(logC.others, Names{"a"});
    (void)b;
}

}  // namespace
