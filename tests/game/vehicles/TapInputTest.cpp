/*
 * Sends scripted taps through the camera and the traffic controller to the cars, and checks what
 * each tap reaches and costs. A world point is projected to the screen, queued for the next frame
 * and read when that frame runs, so the camera must be posed before a tap is aimed. The outcome
 * shows in the car's tapped flag, the remaining moves and the last tap time. A second fixture
 * feeds world points to the off-screen indicator, which shows either a marker on the point or an
 * arrow on the screen's border.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/OffScreenIndicator.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/ui/Image.h"
#include "support/DrivingFixture.h"

namespace {

using testing_support::RoadFixture;

// Tests here start with three moves, so an expected count of 2 means that exactly one tap was paid
// for.
class TapInputTest : public testing_support::DrivingFixture {
protected:
    TapInputTest() {
        // The fixture's camera, over the long lane.
        camera->node().setPosition({100, 40, 20});
        // The 0.01 in z keeps the view from pointing exactly straight down, where a look-at with a
        // vertical up vector has no defined roll.
        camera->node().LookAt({100, 0, 20.01f});
        controller = &CreateNode("Traffic").AddComponent<TrafficController>();
        // Only colliders on these layers can be picked; the wall in the first test is put on one
        // of them on purpose.
        controller->vehicleMask = RoadFixture::vehicleMask;
        platform::Input::SetSource(input);
    }
    // The input source is global, so it is reset to keep this test's script from feeding the next
    // one.
    ~TapInputTest() override { platform::Input::Reset(); }

    /// Taps the screen point over `world` in the next frame and runs it.
    void TapAt(const glm::vec3& world) {
        // Projected before the frame runs, so the tap aims at where the point was at the end of
        // the last frame. The tap is queued for the following frame number, which is the one
        // Step() then runs.
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        input->TapAtFrame(platform::Time::frameCount() + 1, {screen.x, screen.y});
        Step();
    }

    std::shared_ptr<platform::ScriptedInput> input = std::make_shared<platform::ScriptedInput>();
    TrafficController* controller = nullptr;
};

TEST_F(TapInputTest, ATapOnACarThroughTheCameraTapsItAndAMissCostsNothing) {
    CarWithAI& car = Obstacle("Car", 20);
    Step();
    // Aims 0.75 above the node's position, at the car's body instead of its base.
    TapAt(car.node().position() + glm::vec3(0, 0.75f, 0));
    EXPECT_TRUE(car.isTappedForSpeed);
    EXPECT_EQ(flow->MoveCount, 2);

    TapAt(car.node().position() + glm::vec3(0, 0, 8));
    EXPECT_EQ(flow->MoveCount, 2) << "a miss";

    platform::Node& wall = CreateNode("Wall");
    // On the car layer, the wall passes the controller's mask, so a hit on it must be turned down
    // for having no car.
    wall.layer = RoadFixture::vehicleLayer;
    wall.setPosition(car.node().position() + glm::vec3(0, 0, 10));
    wall.AddComponent<platform::BoxCollider>().size = {4, 2, 4};
    Step();
    TapAt(wall.position());
    EXPECT_EQ(flow->MoveCount, 2) << "a collider on the car layers that is no car";

    // The first tap already set this car off, so a second one reaches it without being paid for.
    TapAt(car.node().position() + glm::vec3(0, 0.75f, 0));
    EXPECT_EQ(flow->MoveCount, 2) << "a car that ignores taps spends nothing";
    EXPECT_GT(CarWithAI::lastTapTime, 0) << "but it was reached";
}

TEST_F(TapInputTest, ANearMissTapsTheNearestCarWithinReachAndAFartherOneShowsWhereItLanded) {
    platform::Node& markerNode = CreateNode("TapMiss");
    controller->missMarker = &markerNode.AddComponent<platform::Image>();
    CarWithAI& near = Obstacle("Near", 20);
    CarWithAI& far = Obstacle("Far", 26);
    Step();
    EXPECT_FALSE(markerNode.activeSelf()) << "hidden until a tap misses";
    // The reach is a fraction of the screen's width, so in pixels it grows with the screen.
    const float reach = TrafficController::tapReach * static_cast<float>(platform::Screen::width());
    // Points beside the near car (x grows away from both, which stand on one lane).
    const glm::vec3 side = camera->WorldToScreenPoint(near.node().position() + glm::vec3(0, 0.75f, 0));
    // Moves right from the car's projected body in quarter-pixel steps until the controller's own
    // distance is at least `pixels`. Measuring with ScreenDistance keeps the test in step with the
    // rule CarAt applies, and the result overshoots by no more than one step.
    auto beside = [&](float pixels) {
        glm::vec2 point{side.x, side.y};
        while (TrafficController::ScreenDistance(near, point) < pixels) point.x += 0.25f;
        return point;
    };
    // At 0.8 of the reach the tap misses the car itself yet still counts; 1.3 below lies clearly
    // outside. Both stay well off the limit, where rounding could decide.
    const glm::vec2 within = beside(reach * 0.8f);
    ASSERT_EQ(controller->CarAt(within), &near);
    // Makes sure that `near` really is the closer car, so the checks below prove a choice between
    // the two.
    ASSERT_GT(TrafficController::ScreenDistance(far, within), TrafficController::ScreenDistance(near, within));
    input->TapAtFrame(platform::Time::frameCount() + 1, within);
    Step();
    EXPECT_TRUE(near.isTappedForSpeed);
    EXPECT_FALSE(far.isTappedForSpeed);
    EXPECT_EQ(flow->MoveCount, 2);
    EXPECT_FALSE(markerNode.activeSelf());

    const glm::vec2 beyond = beside(reach * 1.3f);
    EXPECT_EQ(controller->CarAt(beyond), nullptr);
    input->TapAtFrame(platform::Time::frameCount() + 1, beyond);
    Step();
    EXPECT_EQ(flow->MoveCount, 2) << "out of reach: a miss, free";
    ASSERT_TRUE(markerNode.activeSelf());
    // The marker is placed in screen pixels, at the tap itself and not at the nearest car.
    EXPECT_NEAR(markerNode.position().x, beyond.x, 1e-3f);
    EXPECT_NEAR(markerNode.position().y, beyond.y, 1e-3f);
    const float shownAlpha = controller->missMarker->color.a;
    // The two waits add up to 1.5 fade times: the first ends halfway, with the marker fainter, and
    // the second runs past the end, where its node is switched off.
    StepSeconds(TrafficController::missFadeSeconds * 0.5);
    EXPECT_LT(controller->missMarker->color.a, shownAlpha) << "it fades";
    StepSeconds(TrafficController::missFadeSeconds);
    EXPECT_FALSE(markerNode.activeSelf());
}

TEST_F(TapInputTest, TapsAreIgnoredWhileInputIsBlockedOrNoMovesAreLeft) {
    CarWithAI& car = Obstacle("Car", 20);
    Step();
    // This flag is static and would outlive the controller, so the test clears it again below.
    TrafficController::IsInputsBlocked = true;
    // Set by hand as a leftover from an earlier tap, to show that a blocked frame drops it and
    // does not keep it for later.
    controller->tappedCar.Reset(&car);
    TapAt(car.node().position() + glm::vec3(0, 0.75f, 0));
    EXPECT_FALSE(car.isTappedForSpeed);
    EXPECT_FALSE(controller->tappedCar) << "cleared while blocked";

    TrafficController::IsInputsBlocked = false;
    flow->MoveCount = 0;
    TapAt(car.node().position() + glm::vec3(0, 0.75f, 0));
    EXPECT_FALSE(car.isTappedForSpeed);
    // The time is static and reads -1 until a tap reaches a car, so this also covers the blocked
    // tap above.
    EXPECT_FLOAT_EQ(CarWithAI::lastTapTime, -1) << "the car was never reached";
}

class OffScreenIndicatorTest : public testing_support::SceneFixture {
protected:
    OffScreenIndicatorTest() {
        platform::Node& cameraNode = CreateNode("Camera");
        camera = &cameraNode.AddComponent<platform::Camera>();
        // Nothing hands the indicator a camera, so this one is marked as the main camera.
        camera->isMain = true;
        platform::Node& ui = CreateNode("Indicator");
        indicator = &ui.AddComponent<OffScreenIndicator>();
        indicator->_uiArrow.Reset(&platform::RectTransform::Of(CreateNode("Arrow", &ui)));
        indicator->_uiIndicator.Reset(&platform::RectTransform::Of(CreateNode("Marker", &ui)));
    }
    /// A world point that projects to screen (x, y) at depth `z` (negative: behind).
    glm::vec3 At(float x, float y, float z) const {
        // For a point behind, the front point is mirrored through the camera's position. With the
        // camera at the origin, (1, 2, 10) becomes (-1, -2, -10): the perspective divide cancels
        // the signs, so both project to the same x and y.
        const glm::vec3 front = camera->ScreenToWorldPoint({x, y, std::abs(z)});
        return z > 0 ? front : 2.0f * camera->node().position() - front;
    }
    // The turn about z in degrees: 0 for an arrow at the top border, 180 at the bottom.
    static float Roll(const platform::RectTransform& rect) { return rect.node().eulerAngles().z; }

    platform::Camera* camera = nullptr;
    OffScreenIndicator* indicator = nullptr;
};

TEST_F(OffScreenIndicatorTest, AnOnScreenPointGetsTheMarkerAndOneAboveTheScreenAnArrowAtTheBorder) {
    const float w = static_cast<float>(platform::Screen::width()), h = static_cast<float>(platform::Screen::height());
    indicator->UpdateOffscrenIndicator(At(100, 200, 10));
    EXPECT_TRUE(indicator->_uiIndicator->node().activeSelf());
    EXPECT_FALSE(indicator->_uiArrow->node().activeSelf());
    EXPECT_NEAR(indicator->_uiIndicator->position().x, 100, 1e-2);
    EXPECT_NEAR(indicator->_uiIndicator->position().y, 200, 1e-2);

    // The point is half a screen above the top edge. The line to it from the centre (w/2, h/2)
    // runs straight up and leaves the screen at (w/2, h).
    indicator->UpdateOffscrenIndicator(At(w / 2, h * 1.5f, 10));
    EXPECT_FALSE(indicator->_uiIndicator->node().activeSelf());
    EXPECT_TRUE(indicator->_uiArrow->node().activeSelf());
    EXPECT_NEAR(indicator->_uiArrow->position().x, w / 2, 1e-2) << "middle of the top border";
    EXPECT_NEAR(indicator->_uiArrow->position().y, h, 1e-2);
    EXPECT_NEAR(Roll(*indicator->_uiArrow), 0, 1e-3);

    // Behind the camera the same projected point means the opposite way.
    indicator->UpdateOffscrenIndicator(At(w / 2, h * 1.5f, -10));
    // Mirrored about the centre, a height of 1.5h becomes h - 1.5h = -0.5h, so the arrow goes to
    // the bottom border and turns round.
    EXPECT_NEAR(indicator->_uiArrow->position().x, w / 2, 1e-2) << "middle of the bottom border";
    EXPECT_NEAR(indicator->_uiArrow->position().y, 0, 1e-2);
    EXPECT_NEAR(Roll(*indicator->_uiArrow), 180, 1e-2);

    // Far to the right: the arrow moves on to the right border.
    indicator->UpdateOffscrenIndicator(At(w * 3, h / 2 + 10, 10));
    // The point lies 2.5w right of the centre and 10 up. The right border is 0.5w away, a fifth of
    // that, so on the line from the centre the arrow sits about 2 above the middle. Clamping x and
    // y separately would leave it at 10 and fail the upper bound.
    EXPECT_NEAR(indicator->_uiArrow->position().x, w, 1e-2);
    EXPECT_GT(indicator->_uiArrow->position().y, h / 2);
    EXPECT_LT(indicator->_uiArrow->position().y, h / 2 + 10);

    indicator->Hide();
    EXPECT_FALSE(indicator->_uiArrow->node().activeSelf());
    EXPECT_FALSE(indicator->_uiIndicator->node().activeSelf());
}

TEST_F(OffScreenIndicatorTest, TheTapControllerHidesItBeforeItsFirstFrame) {
    // Both are switched on first, so finding them off after one frame shows that the controller
    // hid them.
    indicator->_uiArrow->node().SetActive(true);
    indicator->_uiIndicator->node().SetActive(true);
    auto& controller = CreateNode("Traffic").AddComponent<TrafficController>();
    controller.offScreenIndicator.Reset(indicator);
    Step();
    EXPECT_FALSE(indicator->_uiArrow->node().activeSelf());
    EXPECT_FALSE(indicator->_uiIndicator->node().activeSelf());
}

TEST_F(TapInputTest, ATapDuringACameraShakeReachesTheCarUnderTheUnshakenView) {
    CarWithAI& car = Obstacle("Car", 20);
    // A second car close by on the same lane, which a tap read through the wrong view could pick.
    Obstacle("Beside", 26);
    auto& shake = camera->node().AddComponent<platform::CameraShake>();
    const glm::vec3 pose = camera->node().position();
    auto top = [&] { return car.node().position() + glm::vec3(0, 0.75f, 0); };
    // Where the shaken picture draws the car, against where the rules see it, in pixels.
    auto drawnAway = [&] {
        // Projects by hand with the matrix used for drawing: dividing by w gives -1 to 1, and
        // adding 1 and halving gives a share of the screen, so 0 becomes half the width.
        const glm::vec4 clip = camera->drawViewProjectionMatrix() * glm::vec4(top(), 1);
        const glm::vec2 drawn((clip.x / clip.w + 1) * 0.5f * static_cast<float>(platform::Screen::width()),
                              (clip.y / clip.w + 1) * 0.5f * static_cast<float>(platform::Screen::height()));
        return glm::length(drawn - glm::vec2(camera->WorldToScreenPoint(top())));
    };
    shake.AddTrauma(1);
    float away = 0;
    // The shake's offset differs from frame to frame and can be small, so frames run until the car
    // is drawn at least 5 pixels away, or 20 have passed.
    for (int frame = 0; frame < 20 && away < 5; ++frame) {
        Step();
        away = drawnAway();
    }
    ASSERT_GE(away, 5) << "the picture is shaken hard";
    EXPECT_EQ(camera->node().position(), pose) << "the camera itself never moves";
    const glm::vec3 seen = camera->WorldToScreenPoint(top());
    const platform::Ray ray = camera->ScreenPointToRay({seen.x, seen.y});
    // The cross product of two unit vectors is as long as the sine of the angle between them, so a
    // value near 0 means that the ray through the unshaken point passes through the car's top.
    EXPECT_LT(glm::length(glm::cross(ray.direction, glm::normalize(top() - ray.origin))), 1e-4f);

    TapAt(top());
    EXPECT_TRUE(car.isTappedForSpeed);
    StepSeconds(1);
    EXPECT_EQ(shake.trauma(), 0) << "a shake dies down in real time";
    // An exact match: with no trauma left, the drawing matrix carries no remnant of the shake.
    EXPECT_EQ(camera->drawViewProjectionMatrix(), camera->viewProjectionMatrix());
}

}  // namespace

TEST_F(TapInputTest, OnAWideScreenACarBesideThePlayAreaIsSeenButOnlyOneInsideItIsTapped) {
    CarWithAI& car = Obstacle("Car", 20);
    const glm::vec3 roof = car.node().position() + glm::vec3(0, 0.75f, 0);
    const int w = platform::Screen::width(), h = platform::Screen::height();
    // The window becomes three times as wide while the play area keeps its size, so the box starts
    // at (3w - w) / 2 = w. That leaves a strip of width w on each side, where the city is drawn
    // but taps must not count.
    platform::Screen::SetLayout(platform::ScreenLayout::Fit(3 * w, h));
    const platform::ScreenLayout& layout = platform::Screen::layout();
    ASSERT_EQ(layout.box.x, w);
    auto tapSurface = [&] {
        const glm::vec3 screen = camera->WorldToScreenPoint(roof);
        // Camera points are relative to the play area, while input arrives in window pixels. A car
        // at x = -0.4w is therefore pressed at 0.6w in the window.
        input->TapAtFrame(platform::Time::frameCount() + 1, layout.ToWindow({screen.x, screen.y}));
        Step();
        return glm::vec2(screen);
    };
    // The camera turned aside: the car is drawn left of the play area, where the wide
    // screen shows the city around it.
    const glm::vec3 home = camera->node().position();
    // Shifts the camera and its target by the same amount, so the view slides without turning, and
    // returns the car's new x on screen.
    auto aimAside = [&](float dx) {
        camera->node().setPosition(home + glm::vec3(dx, 0, 0));
        camera->node().LookAt({100 + dx, 0, 20.01f});
        return camera->WorldToScreenPoint(roof).x;
    };
    // Whichever way a sideways move takes the car on screen, go the way that takes it left.
    const float way = aimAside(1) < aimAside(0) ? 1.0f : -1.0f;
    // Slides until the car is 0.4w left of the play area, well within the strip of width w. The
    // limit of 400 ends the loop should the car never get there.
    float dx = 0;
    while (aimAside(dx) > -0.4f * static_cast<float>(w) && std::abs(dx) < 400) dx += way;
    Step();
    const glm::vec2 beside = tapSurface();
    ASSERT_LT(beside.x, 0.0f);
    // The press must land on the drawn surface; otherwise its being ignored would say nothing
    // about the play area.
    ASSERT_TRUE(layout.InSurface(beside));
    EXPECT_FALSE(car.isTappedForSpeed) << "beside the play area";
    EXPECT_EQ(flow->MoveCount, 3);
    EXPECT_FLOAT_EQ(CarWithAI::lastTapTime, -1);

    // The fixture's own pose again, so only the place of the press on the screen differs from the
    // refused one.
    camera->node().setPosition(home);
    camera->node().LookAt({100, 0, 20.01f});
    Step();
    const glm::vec2 inside = tapSurface();
    ASSERT_TRUE(layout.InBox(inside));
    EXPECT_TRUE(car.isTappedForSpeed) << "the same press inside the play area, through the widened view";
}
