/*
 * Checks a traffic light's countdown, its display and its effect on the car slot it controls. The
 * fixture builds the light with its sign parts, two materials, a main camera and a slot, and the
 * tests then advance time in fixed frames and read the light's public fields. The state has to
 * agree in several places at once: IsGreen, the counter, the number, the fill, the colour image,
 * the floor material and the slot's answer on whether a move is allowed. Time scale is static, so
 * tests that freeze it set it back to 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/hazards/TrafficLight.h"
#include "game/road/CarSlot.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// Quarter-second frames are exact in binary, so the phase ends on a known frame.
constexpr float kFrame = 0.25f;
// 40 frames of 0.25 s make the 10 s phase.
constexpr int kFramesPerPhase = 40;

/// A light with its sign, floor marking and materials, a camera, and a slot to control.
class TrafficLightTest : public testing_support::SceneFixture {
protected:
    TrafficLightTest() {
        Node& camNode = CreateNode("Main Camera");
        camNode.setPosition({0, 20, -10});
        camNode.setEulerAngles({50, 0, 0});
        camNode.AddComponent<Camera>().isMain = true;

        slotNode.AddComponent<CarSlot>();
        light.slot = slotNode.GetComponent<CarSlot>();
        Node& sign = lightNode.AddChild("Sign");
        sign.setPosition({3, 2, 0});
        light.canvasTransform = sign;
        light.text = sign.AddChild("Number").AddComponent<Text>();
        light.fillImage = sign.AddChild("Fill").AddComponent<Image>();
        light.colorImage = sign.AddChild("Colour").AddComponent<Image>();
        light.floorMeshRenderer = lightNode.AddChild("Floor").AddComponent<MeshRenderer>();
        light.redMat = redMat;
        light.greenMat = greenMat;
    }

    /// Steps frames of kFrame and records the number shown after each.
    std::vector<std::string> Numbers(int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            Step(1, kFrame);
            shown.push_back(light.text->text);
        }
        return shown;
    }

    Material* Floor() const { return light.floorMeshRenderer->sharedMaterial(); }

    // The fixture shares ownership of both materials, so Floor() can be compared with them by
    // pointer.
    std::shared_ptr<Material> redMat = std::make_shared<Material>("red");
    std::shared_ptr<Material> greenMat = std::make_shared<Material>("green");
    Node& slotNode = CreateNode("Slot");
    Node& lightNode = CreateNode("Light");
    TrafficLight& light = lightNode.AddComponent<TrafficLight>();
};

TEST_F(TrafficLightTest, ARedLightTurnsGreenAfterOnePhaseAndRedAfterTwoCountingTenToOne) {
    // One frame short of the phase: the counter runs from 9.75 down to 0.25 and the light is still
    // red.
    const std::vector<std::string> first = Numbers(kFramesPerPhase - 1);
    EXPECT_FALSE(light.IsGreen);
    EXPECT_EQ(Floor(), redMat.get());
    EXPECT_EQ(light.colorImage->color, Color(1, 0, 0, 1));
    // 9.75 shows 10, ... 0.25 shows 1; each number for a whole second.
    for (int n = 10; n >= 1; --n) {
        // The number is the integer part plus one, so 10 covers 9.75, 9.5, 9.25 and 9.0. For 1
        // there are just 0.75, 0.5 and 0.25, because the frame that would reach 0 switches the
        // light instead.
        const int count = static_cast<int>(std::count(first.begin(), first.end(), std::to_string(n)));
        EXPECT_EQ(count, n == 1 ? 3 : 4) << n;
    }
    EXPECT_EQ(first.front(), "10");
    EXPECT_EQ(first.back(), "1");

    Step(1, kFrame);  // 10 s
    EXPECT_TRUE(light.IsGreen);
    EXPECT_FLOAT_EQ(light.counter, 10);
    EXPECT_EQ(light.text->text, "11");  // a fresh phase shows one more than its length
    EXPECT_FLOAT_EQ(light.fillImage->fillAmount(), 1);
    EXPECT_EQ(light.colorImage->color, Color(0, 1, 0, 1));
    EXPECT_EQ(Floor(), greenMat.get());
    EXPECT_TRUE(slotNode.GetComponent<CarSlot>()->IsMoveAllowedByTrafficRules());

    Step(kFramesPerPhase, kFrame);  // 20 s
    EXPECT_FALSE(light.IsGreen);
    EXPECT_EQ(Floor(), redMat.get());
    EXPECT_FALSE(slotNode.GetComponent<CarSlot>()->IsMoveAllowedByTrafficRules());
}

TEST_F(TrafficLightTest, ItRegistersWithItsSlotAndShowsTheRemainingShare) {
    Step(4, kFrame);
    CarSlot& slot = *slotNode.GetComponent<CarSlot>();
    EXPECT_EQ(slot.TrafficLight(), &light);
    EXPECT_FALSE(slot.IsMoveAllowedByTrafficRules());
    // Four frames take 1 s, leaving 9 of 10 seconds: 0.9.
    EXPECT_FLOAT_EQ(light.fillImage->fillAmount(), 0.9f);
}

TEST_F(TrafficLightTest, AFrameLongerThanThePhaseSwitchesOnceAndStartsAFullPhase) {
    Step(1, kFrame);
    // The counter goes from 9.75 to well below zero, past more than two phase ends. The excess is
    // discarded: one switch to green and a counter of exactly 10.
    Step(1, 25.0f);
    EXPECT_TRUE(light.IsGreen);
    EXPECT_FLOAT_EQ(light.counter, 10);
}

TEST_F(TrafficLightTest, WithTheTimeScaleAtZeroItStandsStill) {
    Step(2, kFrame);
    const float counter = light.counter;
    Time::setTimeScale(0);
    // 200 frames would be 50 s, five phases, at normal time scale.
    Step(200, kFrame);
    EXPECT_FLOAT_EQ(light.counter, counter);
    EXPECT_FALSE(light.IsGreen);
    Time::setTimeScale(1);
}

TEST_F(TrafficLightTest, TheSignFacesTheCamera) {
    Step(1, kFrame);
    Node& sign = *light.canvasTransform;
    const glm::vec3 toCamera = glm::normalize(Camera::main()->node().position() - sign.position());
    // A dot product above 0.9999 allows less than one degree between the sign's forward axis and
    // the direction to the camera.
    EXPECT_GT(glm::dot(sign.forward(), toCamera), 0.9999f);
}

TEST_F(TrafficLightTest, ALightWithoutASlotKeepsItsColourAndHidesItsSign) {
    // Cleared before the first frame, so the light never registers with the slot, as the last
    // check confirms.
    light.slot.Reset(nullptr);
    light.IsGreen = true;
    Step(200, kFrame);
    EXPECT_TRUE(light.IsGreen);
    EXPECT_FLOAT_EQ(light.counter, 10);
    EXPECT_FALSE(light.canvasTransform->activeSelf());
    EXPECT_EQ(Floor(), greenMat.get());
    EXPECT_EQ(slotNode.GetComponent<CarSlot>()->TrafficLight(), nullptr);
}

TEST_F(TrafficLightTest, UpdateInEditModeShowsTheStateWithoutAdvancingTime) {
    light.IsGreen = true;
    light.text->text = "keep";
    // Called without a Step: colours, floor material and camera reference are refreshed, while the
    // number and counter stay as they were.
    light.UpdateInEditMode();
    EXPECT_EQ(Floor(), greenMat.get());
    EXPECT_EQ(light.colorImage->color, Color(0, 1, 0, 1));
    EXPECT_EQ(light.text->text, "keep");
    EXPECT_FLOAT_EQ(light.counter, 10);
    EXPECT_EQ(light.cam.get(), &Camera::main()->node());
}

}  // namespace
