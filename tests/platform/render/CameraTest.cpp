/*
 * Checks how a camera maps between world, viewport and screen space, and which camera counts as
 * the main one. Each test starts from a 1080 x 1920 screen and a camera at (0, 10, -10) looking at
 * the origin. World points are projected to pixels with a depth in z, then turned back into points
 * and rays, and the results are compared with the raw matrices. The last tests change the screen
 * size and the set of active cameras, and expect the answers to follow at once.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

// The default tolerance serves pixels as well as world units. Neighbouring floats near 1920 are
// about 0.0001 apart, so a much tighter bound would fail on rounding alone.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    testing_support::ExpectVecNear(actual, expected, tolerance);
}

class CameraTest : public testing_support::SceneFixture {
protected:
    CameraTest() : camera(CreateNode("camera").AddComponent<Camera>()) {
        Screen::SetSize(1080, 1920);
        camera.node().setPosition({0, 10, -10});
        camera.node().LookAt({0, 0, 0});
    }
    Camera& camera;
};

TEST_F(CameraTest, ProjectsToPixelsFromTheBottomLeftWithDepthAlongForward) {
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
    // The target lands in the middle of the screen, and its depth is its distance along the view
    // axis: sqrt(10 * 10 + 10 * 10).
    ExpectVec(centre, {540, 960, std::sqrt(200.0f)});

    // Right of the view is +x for a camera looking along +z; up on screen is up-ish.
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, 540);
    // The camera looks down at 45 degrees, so its up axis leans towards +z and a ground point
    // further away appears higher.
    EXPECT_GT(camera.WorldToScreenPoint({0, 0, 1}).y, 960);

    // A point on the top edge of the view: half the vertical field of view above the axis.
    camera.node().setPosition({0, 0, 0});
    camera.node().setEulerAngles({0, 0, 0});
    // At depth d the view reaches d * t above and below the axis and d * t * aspect to each side.
    // At depth 10 these are the edges of the screen, pixels 1920 and 1080, and the opposite corner
    // is (0, 0) in the viewport.
    const float t = std::tan(glm::radians(camera.fieldOfView / 2));
    ExpectVec(camera.WorldToScreenPoint({0, t * 10, 10}), {540, 1920, 10});
    ExpectVec(camera.WorldToScreenPoint({t * 10 * camera.aspect(), 0, 10}), {1080, 960, 10});
    ExpectVec(camera.WorldToViewportPoint({-t * 10 * camera.aspect(), -t * 10, 10}), {0, 0, 10});
}

TEST_F(CameraTest, APointBehindTheCameraHasANegativeDepth) {
    const glm::vec3 behind = camera.node().position() - camera.node().forward() * 5.0f;
    EXPECT_NEAR(camera.WorldToScreenPoint(behind).z, -5, 1e-4f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 20, -20}).z, 0);
    // One unit to the right of the camera has depth 0, where a plain perspective divide would give
    // infinity or NaN.
    const glm::vec3 onPlane = camera.WorldToScreenPoint(camera.node().position() + camera.node().right());
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y)) << "no division by zero on the camera plane";
}

TEST_F(CameraTest, ScreenPointsRoundTripAndRaysPassThroughWhatTheyHit) {
    // Turning about all three axes, roll included, keeps a swapped or dropped axis from going
    // unnoticed.
    camera.node().setEulerAngles({40, 25, 5});
    camera.fieldOfView = 35;
    for (const glm::vec3 world : {glm::vec3(3, 0, 4), glm::vec3(-2, 1, 7), glm::vec3(0.5f, -3, 20)}) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // The depth in z is what makes this reversible: x and y alone would fix only a ray.
        ExpectVec(camera.ScreenToWorldPoint(screen), world);

        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f) << "starts on the near plane";
        const glm::vec3 toPoint = world - ray.origin;
        // The direction has unit length, so the dot product is the distance to the point of the
        // ray nearest to world. That point equals world only if the ray passes through it.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        ExpectVec(ray.GetPoint(along), world);
    }
    const Ray centre = camera.ViewportPointToRay({0.5f, 0.5f});
    ExpectVec(centre.direction, camera.node().forward(), 1e-5f);
}

TEST_F(CameraTest, MatricesAgreeWithTheProjectionHelpers) {
    camera.node().setEulerAngles({30, -60, 0});
    const glm::vec3 world(4, -1, 3);
    const glm::vec4 viewPoint = camera.worldToCameraMatrix() * glm::vec4(world, 1);
    const glm::vec4 clip = camera.viewProjectionMatrix() * glm::vec4(world, 1);
    const glm::vec3 viewport = camera.WorldToViewportPoint(world);
    EXPECT_NEAR(viewPoint.z, viewport.z, 1e-4f) << "view space looks along +z";
    // Clip w carries the view depth. Dividing by it gives -1 to 1 across the view, and (n + 1) / 2
    // turns that into the viewport's 0 to 1.
    EXPECT_NEAR(clip.w, viewport.z, 1e-4f);
    EXPECT_NEAR((clip.x / clip.w + 1) / 2, viewport.x, 1e-5f);
    EXPECT_NEAR((clip.y / clip.w + 1) / 2, viewport.y, 1e-5f);

    const glm::mat4 p = camera.projectionMatrix();
    // The projection takes view space points with +z forward and maps the near plane to depth -1
    // and the far plane to 1.
    const glm::vec4 nearPoint = p * glm::vec4(0, 0, camera.nearClipPlane, 1);
    const glm::vec4 farPoint = p * glm::vec4(0, 0, camera.farClipPlane, 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1, 1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessOverridden) {
    EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
    EXPECT_EQ(camera.pixelWidth(), 1080);
    Screen::SetSize(800, 400);
    EXPECT_FLOAT_EQ(camera.aspect(), 2);
    // The origin stays in the middle of the view, so its x moves to half of the new width, 800 /
    // 2.
    EXPECT_FLOAT_EQ(camera.WorldToScreenPoint({0, 0, 0}).x, 400);
    camera.setAspect(1);
    EXPECT_FLOAT_EQ(camera.aspect(), 1);
    // Without the reset the aspect set by hand would stay in force whatever the screen size.
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(camera.aspect(), 2);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledFlaggedCameraOfTheActiveScene) {
    EXPECT_EQ(Camera::main(), nullptr) << "not flagged";
    Camera& second = CreateNode("second").AddComponent<Camera>();
    second.isMain = true;
    EXPECT_EQ(Camera::main(), &second);
    camera.isMain = true;
    EXPECT_EQ(Camera::main(), &camera) << "the first created wins";
    // A disabled component and an inactive node each take the camera out of the choice. Bringing
    // it back restores its precedence, as creation order has not changed.
    camera.setEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    camera.setEnabled(true);
    camera.node().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    camera.node().SetActive(true);
    EXPECT_EQ(Camera::main(), &camera);
    // The fixture's camera reference must not be used after this line.
    DestroyImmediate(camera.node());
    EXPECT_EQ(Camera::main(), &second);
    {
        Scene newer;  // the newest scene is the active one
        // The older scene still has a flagged camera, but only the active scene is searched. When
        // newer goes out of scope the older scene is active again.
        EXPECT_EQ(Camera::main(), nullptr);
        Camera& inNewer = newer.CreateNode("c").AddComponent<Camera>();
        inNewer.isMain = true;
        EXPECT_EQ(Camera::main(), &inNewer);
    }
    EXPECT_EQ(Camera::main(), &second);
}

}  // namespace
