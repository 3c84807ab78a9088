/*
 * Checks the two geometric box tests, a segment entering a box and two boxes touching, on plain
 * Bullet transforms. Two tests walk tables of hand-worked cases. The third gives the overlap test
 * and Bullet's own collision detection the same pseudo-random poses and requires the same answer
 * from both. Boxes are described by half extents throughout.
 */
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/physics/BoxGeometry.h"

using namespace platform;

namespace {

// Bullet's setEulerZYX takes its angles in the order z, y, x, so yaw turns about y and pitch about
// x.
btTransform Pose(float x, float y, float z, float yawDegrees = 0, float pitchDegrees = 0) {
    btQuaternion rotation;
    rotation.setEulerZYX(0, yawDegrees * SIMD_PI / 180, pitchDegrees * SIMD_PI / 180);
    return btTransform(rotation, btVector3(x, y, z));
}

struct RayCase {
    const char* name;
    btVector3 from, to;
    btTransform pose;
    bool hits;
    float distance;  // from `from`, when it hits
    btVector3 normal;
};

// A car-sized box (2 x 1.5 x 4) and rays of the kinds the game casts.
TEST(BoxGeometry, SegmentsEnterBoxesAtTheExactFaceAndMissEverythingElse) {
    const btVector3 half(1, 0.75f, 2);
    const btTransform turned = Pose(0, 0, 0, 90);  // long side along x
    // The corner case needs all faces judged together: the segment leaves z <= 2 at 0.54 of its
    // length but comes within x <= 1 only at 0.61, so it is never inside both. A start inside the
    // box counts as a miss.
    const RayCase cases[] = {
        {"head on", {0, 0, -5}, {0, 0, 5}, Pose(0, 0, 0), true, 3, {0, 0, -1}},
        {"from 5 mm outside the face", {0, 0, -2.005f}, {0, 0, 6}, Pose(0, 0, 0), true, 0.005f, {0, 0, -1}},
        {"from inside", {0, 0, 1.5f}, {0, 0, 9}, Pose(0, 0, 0), false, 0, {}},
        {"ends 5 mm short of the face", {0, 0, -3}, {0, 0, -2.005f}, Pose(0, 0, 0), false, 0, {}},
        {"ends just inside", {0, 0, -3}, {0, 0, -1.995f}, Pose(0, 0, 0), true, 1, {0, 0, -1}},
        {"turned box, side face", {-6, 0, 0}, {6, 0, 0}, turned, true, 4, {-1, 0, 0}},
        {"past a corner by 6 cm", {2.52f, 0, -2.077f}, {0.047f, 0, 5.531f}, Pose(0, 0, 0), false, 0, {}},
        {"oblique into the side", {3, 0, 0}, {-1, 0, 4}, Pose(0, 0, 0), true, std::sqrt(8.0f), {1, 0, 0}},
        {"along the roof plane, above", {0, 0.76f, -5}, {0, 0.76f, 5}, Pose(0, 0, 0), false, 0, {}},
        {"down onto the roof", {0.3f, 10, 0.5f}, {0.3f, -10, 0.5f}, Pose(0, 0, 0), true, 9.25f, {0, 1, 0}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        btScalar fraction = -1;
        btVector3 normal(0, 0, 0);
        const bool hit = SegmentEntersBox(c.from, c.to, c.pose, half, fraction, normal);
        ASSERT_EQ(hit, c.hits);
        if (!hit) continue;
        // The fraction is a share of the whole segment: head on, 0.3 of a length of 10 gives the
        // distance 3.
        EXPECT_NEAR(fraction * (c.to - c.from).length(), c.distance, 1e-4f);
        EXPECT_NEAR((normal - c.normal).length(), 0, 1e-5f);
    }
}

struct PairCase {
    const char* name;
    btTransform a, b;
    bool touch;
};

TEST(BoxGeometry, BoxesTouchUnlessAnAxisSeparatesThem) {
    const btVector3 half(1, 0.75f, 2);
    // Two half lengths reach 2 + 2 = 4 along z, and exactly 4 still counts as touching. At the
    // junction the turned box reaches only 1 along z, and 2 + 1 = 3 covers the 2.5 between the
    // centres.
    const PairCase cases[] = {
        {"bumper to bumper, exactly", Pose(0, 0, 0), Pose(0, 0, 4), true},
        {"a millimetre apart", Pose(0, 0, 0), Pose(0, 0, 4.001f), false},
        {"overlapping", Pose(0, 0, 0), Pose(0.5f, 0, 3), true},
        {"side by side in lanes", Pose(0, 0, 0), Pose(2.5f, 0, 1), false},
        {"crossing at a junction", Pose(0, 0, 0), Pose(0, 0, 2.5f, 90), true},
        {"one above the other", Pose(0, 0, 0), Pose(0, 1.6f, 0), false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoxesTouch(c.a, half, c.b, half), c.touch);
        EXPECT_EQ(BoxesTouch(c.b, half, c.a, half), c.touch) << "either way round";
    }
}

// The trigger pairs used to be judged by the contacts Bullet's step makes for two boxes
// ("a point at distance <= 0"); the overlap test must agree with that everywhere but
// at a tie. Random poses, tilted now and then, so that edge-by-edge axes decide too.
TEST(BoxGeometry, BoxesTouchAgreesWithBulletsBoxContactsOverManyPoses) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape shapeA(btVector3(1, 0.75f, 2)), shapeB(btVector3(1.2f, 1.6f, 5));
    btCollisionObject a, b;
    a.setCollisionShape(&shapeA);
    b.setCollisionShape(&shapeB);
    world.addCollisionObject(&a);
    world.addCollisionObject(&b);
    std::uint32_t seed = 99;
    // The top 24 bits of the state, divided by 2^24, give a float from 0 up to but not including
    // 1. The fixed seed repeats the same sequence on each run.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto bulletSaysTouching = [&] {
        world.updateAabbs();
        world.performDiscreteCollisionDetection();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            // A manifold may also keep points whose surfaces are still slightly apart, so its
            // existence alone does not mean contact.
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int j = 0; j < manifold->getNumContacts(); ++j)
                if (manifold->getContactPoint(j).getDistance() <= 0) return true;
        }
        return false;
    };
    int touching = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        a.setWorldTransform(Pose(0, 0, 0, next() * 360, i % 4 == 0 ? next() * 90 : 0));
        b.setWorldTransform(Pose(next() * 10 - 5, next() * 4 - 2, next() * 14 - 7, next() * 360, i % 3 == 0 ? next() * 90 : 0));
        // The half extents must include Bullet's collision margin, or the two sides would judge
        // boxes of different sizes.
        const bool ours = BoxesTouch(a.getWorldTransform(), shapeA.getHalfExtentsWithMargin(), b.getWorldTransform(),
                                     shapeB.getHalfExtentsWithMargin());
        EXPECT_EQ(ours, bulletSaysTouching()) << "pose " << i;
        (ours ? touching : apart) += 1;
    }
    // Guards against poses that nearly all fall on one side, where agreement would prove little.
    EXPECT_GT(touching, 400);
    EXPECT_GT(apart, 400);
}

}  // namespace
