/*
 * Checks ray and sphere queries against boxes whose faces can be worked out by hand from centre
 * and half size. A box made through the fixture is seen at once, but a node moved afterwards is
 * still found at its old place until a fixed step or Physics::SyncTransforms carries the move
 * over. Destroy takes effect only at the end of a frame, so a Step follows it before the next ray.
 * A larger test plays Raycast against RaycastAll with pseudo-random rays, and the last ones cover
 * ties, stacked scenes and component lookup through a hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "support/PhysicsFixture.h"

using namespace platform;

namespace {

using RaycastTest = testing_support::PhysicsFixture;

// The direction is three units long on purpose: the distance must still come out in world units.
// The box spans z = 9 to 11, so a ray from z = 0 travels 9, not 9 / 3.
TEST_F(RaycastTest, HitsATriggerBoxWithPointNormalAndDistance) {
    BoxCollider& box = Box("car", {.position = {0, 0, 10}, .size = {2, 2, 2}, .trigger = true});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.25f, 0}, {0, 0, 3}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &box);
    EXPECT_EQ(hit.node(), &box.node());
    EXPECT_NEAR(hit.distance, 9, 1e-4);
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0.5f, 0.25f, 9)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0, 1e-4);
}

struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    const char* expected;  // node hit, or null for a miss
};

// A "near" box on layer 3 with its face at z = 5, a "far" box on layer 0 with its face at z = 9.
class RayTable : public testing_support::PhysicsFixture, public testing::WithParamInterface<RayCase> {};

// Both boxes lie on the z axis, so only mask, length, direction and start decide the result. With
// layer 3 masked out, a length of 8.9 stops short of the far face at 9 and the near box does not
// count. A direction of 0.01 with length 5.1 still reaches the face at 5; were the length a
// multiple of the direction, the ray would end at 0.051.
TEST_P(RayTable, FindsTheNearestColliderOnTheMaskWithinTheLength) {
    Box("near", {.position = {0, 0, 6}, .size = {2, 2, 2}, .trigger = true, .layer = 3});
    Box("far", {.position = {0, 0, 10}, .size = {2, 2, 2}});
    const RayCase& c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
    if (!c.expected) {
        EXPECT_FALSE(found);
        return;
    }
    // Asserted, not just expected, because the next line reads a node through the hit.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.node()->name, c.expected);
}

// Every bit set but bit 3.
const std::uint32_t NotLayer3 = ~(1u << 3);

// The names become part of the test names, so googletest needs each to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTable,
    testing::Values(RayCase{"NearestOfTwo", {0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, "near"},
                    RayCase{"MaskSkipsLayer", {0, 0, 0}, {0, 0, 1}, 100, NotLayer3, "far"},
                    RayCase{"MaskOfOnlyLayer3", {0, 0, 0}, {0, 0, 1}, 100, 1u << 3, "near"},
                    RayCase{"EmptyMask", {0, 0, 0}, {0, 0, 1}, 100, 0, nullptr},
                    RayCase{"ShortOfTheFace", {0, 0, 0}, {0, 0, 1}, 4.9f, Physics::AllLayers, nullptr},
                    RayCase{"JustReachingTheFace", {0, 0, 0}, {0, 0, 1}, 5.1f, Physics::AllLayers, "near"},
                    RayCase{"LengthCountsPastMaskedOut", {0, 0, 0}, {0, 0, 1}, 8.9f, NotLayer3, nullptr},
                    RayCase{"DirectionNeedNotBeUnit", {0, 0, 0}, {0, 0, 0.01f}, 5.1f, Physics::AllLayers, "near"},
                    RayCase{"PointingAway", {0, 0, 0}, {0, 0, -1}, 100, Physics::AllLayers, nullptr},
                    RayCase{"StartingInsideSkipsThatBox", {0, 0, 6}, {0, 0, 1}, 100, Physics::AllLayers, "far"},
                    RayCase{"EndlessRay", {0, 0, 0}, {0, 0, 1}, Physics::Infinity, NotLayer3, "far"},
                    RayCase{"TapRayLength", {0, 0, 0}, {0, 0, 1}, 2147483648.0f, NotLayer3, "far"},
                    RayCase{"ZeroDirection", {0, 0, 0}, {0, 0, 0}, 100, Physics::AllLayers, nullptr},
                    RayCase{"NegativeLength", {0, 0, 0}, {0, 0, 1}, -1, Physics::AllLayers, nullptr}),
    [](const testing::TestParamInfo<RayCase>& paramInfo) { return std::string(paramInfo.param.name); });

// Neighbouring floats around 2147483648 lie 128 or more apart, so arithmetic that mixed the ray's
// far end into the hit point could swallow a distance of 9 whole. The infinite ray has no finite
// end to compute with at all.
TEST_F(RaycastTest, VeryLongRaysKeepTheirPrecision) {
    Box("far", {.position = {0, 0, 10}, .size = {2, 2, 2}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 0.2f, 0}, {0, 0, 1}, 2147483648.0f, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3);
    ASSERT_TRUE(Physics::Raycast({0.3f, 0.2f, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-3);
}

// Scale must stretch both the size and the centre offset: the box is 1 * 4 deep and its centre
// sits at 10 + 0.25 * 4 = 11, which puts the near face at 11 - 2 = 9. The thin box has a half
// height of 0.01, less than Bullet's default collision margin of 0.04, so a margin added to the
// shape would lift its top visibly above 0.02.
TEST_F(RaycastTest, NodeScaleAndThinBoxesShapeTheVolume) {
    BoxCollider& scaled = Box("scaled", {.position = {0, 0, 10}, .size = {1, 1, 1}});
    scaled.node().setLocalScale({2, 2, 4});
    scaled.center = {0, 0, 0.25f};  // local units: one world unit forward
    BoxCollider& thin = Box("thin", {.position = {5, 0.01f, 0}, .size = {2, 0.02f, 2}});
    // Scale and centre were changed after the box was made, and no step follows before the rays.
    Physics::SyncTransforms();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &scaled);
    EXPECT_NEAR(hit.distance, 9, 1e-4) << "half of 4 around a centre 1 unit forward";
    ASSERT_TRUE(Physics::Raycast({5, 0.9f, 0}, {0, -1, 0}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &thin);
    EXPECT_NEAR(hit.point.y, 0.02f, 1e-4);
}

// The far box is made first, so a list in creation order would fail. The one aside spans x = 4 to
// 6 and stays clear of the ray.
TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
    Box("far", {.position = {0, 0, 10}, .size = {2, 2, 2}});
    Box("near", {.position = {0, 0, 6}, .size = {2, 2, 2}, .trigger = true, .layer = 3});
    Box("aside", {.position = {5, 0, 6}, .size = {2, 2, 2}});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node()->name, "near");
    EXPECT_NEAR(hits[0].distance, 5, 1e-4);
    EXPECT_EQ(hits[1].node()->name, "far");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, NotLayer3).size(), 1u);
}

// The mover's near face goes from z = 9.5 to 29.5. A ray of length 20 therefore tells the old pose
// from the new one, and one of length 40 shows that the box was moved and not lost.
TEST_F(RaycastTest, RaysSeeBodiesWhereTheLastStepLeftThem) {
    BoxCollider& mover = Box("mover", {.position = {0, 0, 10}, .body = Body::Kinematic, .trigger = true});
    Ground();
    BoxCollider& faller = Box("faller", {.position = {20, 5, 0}, .body = Body::Dynamic});
    Step(30);  // half a second
    mover.node().setPosition({0, 0, 30});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20)) << "a node moved since the step is not seen yet";
    // Two frames of 1/60 s add up to 0.033 s, enough for at least one fixed step of 0.02 s; a
    // single frame might bring none.
    Step(2);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 40)) << "the step refreshed its bounds";

    // The dynamic box has fallen; its bounds moved with it.
    const float y = faller.node().position().y;
    ASSERT_LT(y, 4.8f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &faller);
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3);
}

// After the step the unit box covers x = 1.5 to 2.5. The ray down at its node's x must hit and the
// one at the starting point, x = 0, must miss, so bounds left behind by a fast body fail both
// ways.
TEST_F(RaycastTest, AFastBodyIsFoundWhereTheStepMovedIt) {
    BoxCollider& bullet = Box("bullet", {.body = Body::Dynamic});
    Rigidbody& rb = *bullet.attachedRigidbody();
    rb.useGravity = false;
    rb.setVelocity({100, 0, 0});
    Step(2);  // one fixed step: two units along x
    const float x = bullet.node().position().x;
    ASSERT_NEAR(x, 2, 1e-3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, 10, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &bullet);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(RaycastTest, SyncTransformsShowsMovedNodesAtOnce) {
    BoxCollider& box = Box("box", {.position = {0, 0, 10}});
    box.node().setPosition({0, 0, 30});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-4);
}

// The ray's mask holds bit 3 alone, so the box on layer 5 is invisible to it although it stands in
// the way. Moving it to layer 3 and back shows that the world takes up the new layer in both
// directions, for a collider without a moving body as well as for a kinematic one.
TEST_F(RaycastTest, AColliderMovedToAnotherLayerIsSeenOnItFromTheNextStep) {
    for (const auto body : {Body::Static, Body::Kinematic}) {
        SCOPED_TRACE(body == Body::Static ? "static" : "kinematic");
        BoxCollider& box = Box("box", {.position = {0, 0, 6}, .size = {2, 2, 2}, .body = body, .layer = 5});
        Step(3);  // a fixed step or more
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, 1u << 3, hit)) << "a short ray on layer 3 only";
        box.node().layer = 3;
        Step(3);  // a fixed step or more
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, 1u << 3, hit));
        EXPECT_EQ(hit.node(), &box.node());
        box.node().layer = 5;
        Step(3);  // a fixed step or more
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, 1u << 3, hit));
        // Removed at once, so that the second pass does not find the first pass's box in the same
        // place.
        DestroyImmediate(&box.node());
    }
}

// The near face of "outside" is at 3.1, just beyond the radius of 3. The big box spans x = 30 to
// 50, so a sphere of radius 1 at its centre touches none of its faces and is still expected to
// overlap.
TEST_F(RaycastTest, OverlapSphereFindsTouchingCollidersOnTheMask) {
    Box("inside", {.position = {1, 0, 0}, .trigger = true});
    Box("touching", {.position = {0, 0, 3.4f}});  // near face at 2.9, radius 3
    Box("outside", {.position = {0, 0, -3.6f}});
    Box("other layer", {.position = {-1, 0, 0}, .layer = 5});
    Box("around", {.position = {40, 0, 0}, .size = {20, 20, 20}});

    // Sorted because the order of the results is not part of what is tested.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->node().name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3)),
              (std::vector<std::string>{"inside", "other layer", "touching"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 3, ~(1u << 5))),
              (std::vector<std::string>{"inside", "touching"}));
    EXPECT_EQ(names(Physics::OverlapSphere({40, 0, 0}, 1)), (std::vector<std::string>{"around"}))
        << "a sphere deep inside a box overlaps it";
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

}  // namespace

// Short rays take a grid of cells, long ones Bullet's tree; RaycastAll always walks
// the tree. In a crowded field both must agree on the nearest hit after every change.
TEST_F(RaycastTest, ShortRaysAgreeWithTheTreeInACrowdedField) {
    Ground();
    Box("long wall", {.position = {0, 1, -20}, .size = {90, 2, 1}});
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 60; ++i) {
        // Ten columns by six rows, 7 units apart: x runs from -30 to 33 and z from -18 to 17.
        const float x = static_cast<float>(i % 10) * 7 - 30, z = static_cast<float>(i / 10) * 7 - 18;
        const Body body = i % 3 == 0 ? Body::Static : Body::Kinematic;
        boxes.push_back(&Box("box", {.position = {x, 1, z}, .size = {2, 1.5f, 4}, .body = body, .trigger = i % 2 == 0,
                                     .layer = i % 4 == 0 ? 3 : 0}));
        // The turn, 17 degrees more for each box, sets most boxes askew to the axes, so their
        // axis-aligned bounds are larger than the boxes and a ray can cross the bounds yet miss
        // the box.
        boxes.back()->node().setEulerAngles({0, static_cast<float>(i) * 17, 0});
    }
    // A fixed seed repeats the same sequence on every run, and since it is shared by all checks,
    // each check goes on with fresh rays.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives values
        // from 0 up to but not including 1.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        int hits = 0;
        for (int r = 0; r < 400; ++r) {
            const glm::vec3 origin(next() * 80 - 40, next() * 3, next() * 60 - 30);
            // The y part runs from -0.7 to 0.3, so rays lean downwards, towards the boxes and the
            // ground.
            const glm::vec3 direction(next() * 2 - 1, next() - 0.7f, next() * 2 - 1);
            const float length = 1 + next() * 12;
            const std::uint32_t mask = r % 5 == 0 ? (1u << 3) : Physics::AllLayers;
            RaycastHit hit;
            const bool found = Physics::Raycast(origin, direction, length, mask, hit);
            const std::vector<RaycastHit> all = Physics::RaycastAll(origin, direction, length, mask);
            // Guards all.front() below: once this holds, a found ray has a non-empty list. A
            // failure leaves only this lambda, so the later checks still run.
            ASSERT_EQ(found, !all.empty()) << "ray " << r;
            if (!found) continue;
            ++hits;
            EXPECT_NEAR(hit.distance, all.front().distance, 1e-3f) << "ray " << r;
            // When the two nearest hits lie closer than the tolerance, rounding may put either
            // first, so only the distance is compared and not the collider.
            const bool tie = all.size() > 1 && std::abs(all[1].distance - all.front().distance) < 1e-3f;
            if (!tie) {
                EXPECT_EQ(hit.collider.get(), all.front().collider.get()) << "ray " << r;
            }
        }
        // Without this the check could pass with both queries finding nothing; more than a tenth
        // of the 400 rays must hit.
        EXPECT_GT(hits, 40) << "the field is crowded enough to test something";
    };
    check("built");
    Step();
    check("after a step");
    // Even indices include static and kinematic boxes, so both kinds are moved and then picked up
    // by the sync alone, without a step.
    for (std::size_t i = 0; i < boxes.size(); i += 2) boxes[i]->node().setPosition(boxes[i]->node().position() + glm::vec3(3, 0, 2));
    Physics::SyncTransforms();
    check("moved and synced");
    // Indices 1, 4, 7 and so on are all kinematic. Their pointers dangle after the step, so the
    // loops below use multiples of 3 only.
    for (std::size_t i = 1; i < boxes.size(); i += 3) Destroy(boxes[i]->node());
    Step();
    check("some destroyed");
    // Static colliders are filed apart from moving ones and filed again only when one
    // of them changes: destroying, moving, resizing or setting one in motion must show.
    for (std::size_t i = 3; i < boxes.size(); i += 9) Destroy(boxes[i]->node());
    Step();
    check("statics destroyed");
    // The static boxes are split by remainder of 9: 3 was destroyed, 6 is moved and 0 is resized.
    // The groups do not overlap, so no destroyed box is touched again, and box 0 is kept for the
    // change of body.
    for (std::size_t i = 6; i < boxes.size(); i += 9) boxes[i]->node().setPosition(boxes[i]->node().position() + glm::vec3(-4, 0, 3));
    for (std::size_t i = 9; i < boxes.size(); i += 9) boxes[i]->size = {5, 1.5f, 6};
    boxes[0]->node().AddComponent<Rigidbody>().isKinematic = true;
    Step();
    check("statics moved, resized and one set in motion");
    // Moved by itself, with no static collider changing in the same step, so a box still filed
    // among the static ones would be found at its old place.
    boxes[0]->node().setPosition({10, 1, 25});
    Step();
    check("the one set in motion moved on");
}

namespace {

// A tap straight down onto the seam of two cars standing bumper to bumper meets both
// roofs at the same distance; the car created first is the one hit, for short rays
// (cells) and long ones (the tree) alike, whichever stands where.
TEST_F(RaycastTest, AnExactTieGoesToTheColliderCreatedFirst) {
    for (const bool frontFirst : {true, false}) {
        SCOPED_TRACE(frontFirst ? "front car created first" : "rear car created first");
        // Gone before the rays, so that the world's list no longer runs in creation order.
        BoxCollider& spare = Box("spare", {.position = {30, 0, 0}});
        BoxCollider* front = nullptr;
        BoxCollider* rear = nullptr;
        for (int i = 0; i < 2; ++i) {
            // Gives front then rear when frontFirst is true, and rear then front otherwise.
            const bool makeFront = (i == 0) == frontFirst;
            BoxCollider& box = Box(makeFront ? "front" : "rear",
                                   {.position = {0, 0.75f, makeFront ? 2.0f : -2.0f}, .size = {2, 1.5f, 4}, .trigger = true});
            (makeFront ? front : rear) = &box;
        }
        // Brings the spare and both cars through a step together before the spare is taken out.
        Step();
        Destroy(spare.node());
        Step();
        BoxCollider* first = frontFirst ? front : rear;
        // The cars span z = 0 to 4 and -4 to 0, and the ray comes down at z = 0, on the edge of
        // both. The roofs are at 0.75 + 0.75 = 1.5, hence 10 - 1.5 = 8.5.
        for (const float length : {20.0f, Physics::Infinity}) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({0.3f, 10, 0}, {0, -1, 0}, length, Physics::AllLayers, hit));
            EXPECT_EQ(hit.collider.get(), first) << "length " << length;
            EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
        }
        Destroy(front->node());
        Destroy(rear->node());
        Step();
    }
}

}  // namespace

namespace {

// Queries go to the active scene's world, which the physics layer keeps at hand: a scene
// made over another answers from its own world, one made where the last one stood
// answers from its own too, and once they are gone the scene under them answers again.
TEST_F(RaycastTest, QueriesFollowTheActiveSceneAsScenesComeAndGo) {
    Box("first", {.position = {0, 0, 10}, .size = {2, 2, 2}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    // Every round builds its scene at this same address, so a world remembered by the scene's
    // address alone would be taken for the new one's.
    alignas(Scene) unsigned char storage[sizeof(Scene)];
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Scene* other = new (storage) Scene();
        // The box of the scene below lies within this ray's reach, so a miss proves that the empty
        // new scene answers.
        EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
        Node& second = other->CreateNode("second");
        second.setPosition({0, 0, 5});
        second.AddComponent<BoxCollider>();
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
        EXPECT_EQ(hit.node(), &second);
        // Placement new did not allocate the storage, so the destructor is called by hand and
        // nothing is deleted.
        other->~Scene();
    }
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_EQ(hit.node()->name, "first");
}

// The order of the lookups matters, since a hit keeps the component it found last time. A miss
// must not be kept as an answer, a lookup of another type must not return the kept Tag, and a
// destroyed Tag must give way to the next one. Asking for Collider finds the box through its base
// type.
TEST_F(RaycastTest, AHitFindsItsNodesComponentAndFollowsItWhenItGoes) {
    struct Tag : Component {};
    struct Other : Component {};
    BoxCollider& box = Box("tagged", {.position = {0, 0, 5}});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::AllLayers, hit));
    EXPECT_EQ(hit.GetComponent<Tag>(), nullptr) << "none yet";
    Tag& first = box.node().AddComponent<Tag>();
    Tag& second = box.node().AddComponent<Tag>();
    EXPECT_EQ(hit.GetComponent<Tag>(), &first) << "a component added after a miss is found";
    EXPECT_EQ(hit.GetComponent<Other>(), nullptr) << "another type is not the kept one";
    EXPECT_EQ(hit.GetComponent<Tag>(), &first);
    DestroyImmediate(first);
    EXPECT_EQ(hit.GetComponent<Tag>(), &second) << "the next one once the kept one is gone";
    EXPECT_EQ(hit.GetComponent<Collider>(), &box);
    DestroyImmediate(box.node());
    EXPECT_EQ(hit.GetComponent<Tag>(), nullptr) << "a hit on a destroyed collider has none";
}

}  // namespace
