/*
 * Checks where the orbital camera places itself: a set distance behind the target along its own
 * view direction, with yaw and pitch taken from its pose at Init. Init reads the pose and the
 * zoom, and each step then puts the camera in place from yaw, pitch and distance. Other tests
 * cover the limits on distance and pitch, the shared input block, turning the heading and finding
 * the instance.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/flow/OrbitalCamera.h"
#include "game/vehicles/TrafficController.h"
#include "platform/math/Rotation.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

// Absolute tolerance for positions and angles that went through rotation maths and are not exact.
constexpr float kEps = 1e-3f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    testing_support::ExpectVecNear(actual, expected, kEps);
}

/// A camera pitched 30 degrees down and turned 45 degrees, and a target off the origin.
class OrbitalCameraTest : public testing_support::SceneFixture {
protected:
    OrbitalCameraTest() {
        cameraNode.setPosition({0, 5, -5});
        cameraNode.setEulerAngles({30, 45, 0});
        target.setPosition({1, 0, 2});
        t3 = &cameraNode.AddChild("t3").AddComponent<Text>();
        camera.t3 = t3;
    }

    // Members are initialised in this order, so the node exists before the component is added to
    // it. The pose is set later, in the constructor body, and is therefore in place only once Init
    // is called.
    Node& cameraNode = CreateNode("Main Camera");
    OrbitalCamera& camera = cameraNode.AddComponent<OrbitalCamera>();
    Node& target = CreateNode("Target");
    Text* t3 = nullptr;
};

TEST_F(OrbitalCameraTest, ItKeepsItsRotationAndSitsZoomUnitsBackFromTheTarget) {
    const glm::quat before = cameraNode.rotation();
    camera.Init(&target, 12, nullptr);
    Step();

    EXPECT_FLOAT_EQ(camera.yaw, 45);
    EXPECT_FLOAT_EQ(camera.pitch, 30);
    // Local +z is the view direction. For pitch 30 and yaw 45 it is about (0.612, -0.5, 0.612), so
    // 12 units back from (1, 0, 2) is about (-6.35, 6, -5.35).
    const glm::vec3 forward = before * glm::vec3(0, 0, 1);
    ExpectNear(cameraNode.position(), target.position() - forward * 12.0f);
    EXPECT_NEAR(glm::distance(cameraNode.position(), target.position()), 12, kEps);
    EXPECT_LT(Angle(cameraNode.rotation(), before), 0.01f);
    EXPECT_EQ(t3->text, "zoom: 12");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(OrbitalCameraTest, AZoomOfZeroPutsTheCameraOnTheTargetWithItsRotationKept) {
    const glm::quat before = cameraNode.rotation();
    camera.Init(&target, 0, nullptr);
    Step();
    ExpectNear(cameraNode.position(), target.position());
    // With camera and target at one point there is no direction to look along, so the rotation has
    // to come from yaw and pitch.
    EXPECT_LT(Angle(cameraNode.rotation(), before), 0.01f);
    EXPECT_EQ(t3->text, "zoom: 0");
}

TEST_F(OrbitalCameraTest, TheDistanceIsHeldWithinHalfAndOneAndAHalfTimesTheZoom) {
    camera.Init(&target, 10, nullptr);
    // A zoom of 10 allows 5 to 15: 40 comes down to 15, and 1 goes up to 5.
    camera.distance = 40;
    Step();
    EXPECT_FLOAT_EQ(camera.distance, 15);
    camera.distance = 1;
    Step();
    EXPECT_FLOAT_EQ(camera.distance, 5);
    EXPECT_NEAR(glm::distance(cameraNode.position(), target.position()), 5, kEps);
}

TEST_F(OrbitalCameraTest, AStartPoseIsCopiedBeforeTheHeadingIsRead) {
    Node& start = CreateNode("Start");
    start.setPosition({3, 9, 3});
    // Differs from the camera's own 30 and 45, so a yaw of 200 shows that the start pose was taken
    // over first.
    start.setEulerAngles({50, 200, 0});
    camera.Init(&target, 8, &start);
    EXPECT_TRUE(log.Contains("startPos"));
    EXPECT_NEAR(camera.yaw, 200, kEps);
    EXPECT_NEAR(camera.pitch, 50, kEps);
    Step();
    ExpectNear(cameraNode.position(), target.position() - QuaternionFromEuler({50, 200, 0}) * glm::vec3(0, 0, 8));
}

TEST_F(OrbitalCameraTest, ThePitchIsClampedAsTheEngineReportsIt) {
    struct Case {
        float cameraPitch;
        bool locked;
        float expected;
    };
    // Below the horizon reads as 350 and clamps to the upper limit.
    const Case cases[] = {{30, false, 30}, {-10, false, 80}, {85, false, 80}, {30, true, -20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cameraPitch);
        cameraNode.setEulerAngles({c.cameraPitch, 45, 0});
        // Set before Init because Init applies the limits: the same 30 stays 30 when unlocked and
        // becomes -20 when locked.
        camera.is3DLocked = c.locked;
        camera.Init(&target, 12, nullptr);
        EXPECT_NEAR(camera.pitch, c.expected, kEps);
    }
    camera.is3DLocked = false;
    camera.ToggleLock();
    EXPECT_TRUE(camera.is3DLocked);
}

TEST_F(OrbitalCameraTest, WithInputsBlockedTheCameraHoldsStillWhenTheTargetMoves) {
    camera.Init(&target, 12, nullptr);
    Step();
    const glm::vec3 placed = cameraNode.position();
    // A shared static flag, not a setting of this camera. While it is set the camera does not
    // follow.
    TrafficController::IsInputsBlocked = true;
    target.setPosition({20, 0, 20});
    Step(3);
    ExpectNear(cameraNode.position(), placed);

    TrafficController::IsInputsBlocked = false;
    Step();
    // One step is enough to reach the full distance from the target's new position; there is no
    // gradual catch-up.
    EXPECT_NEAR(glm::distance(cameraNode.position(), target.position()), 12, kEps);
}

TEST_F(OrbitalCameraTest, SetYawDirectionTurnsTheHeadingTowardsAPoint) {
    camera.Init(&target, 12, nullptr);
    const glm::vec3 placedBefore = cameraNode.position();
    // Heading ignores height, so this offset has no length on the ground and the yaw of 45 must
    // stay.
    camera.SetYawDirection(target.position() + glm::vec3(0, 5, 0));  // straight above: no heading
    EXPECT_FLOAT_EQ(camera.yaw, 45);
    ExpectNear(cameraNode.position(), placedBefore);

    camera.SetYawDirection(target.position() + glm::vec3(4, 1, 0));
    // Yaw counts from +z towards +x, so the ground offset (4, 0) gives 90. The height of 1 leaves
    // the pitch at 30.
    EXPECT_NEAR(camera.yaw, 90, kEps);
    // No step has run since the call, so SetYawDirection moves the camera itself.
    ExpectNear(cameraNode.position(), target.position() - QuaternionFromEuler({30, 90, 0}) * glm::vec3(0, 0, 12));
    ExpectNear(cameraNode.forward(), glm::normalize(target.position() - cameraNode.position()));
}

TEST_F(OrbitalCameraTest, InstanceIsTheCreatedCameraOrFoundInTheScene) {
    EXPECT_EQ(OrbitalCamera::Instance(), &camera);
    // Clears the remembered instance, so the next call has to find the camera in the scene.
    Statics::ResetAll();
    EXPECT_EQ(OrbitalCamera::Instance(), &camera);
    EXPECT_FALSE(OrbitalCamera::IsLocked);
}

}  // namespace
