// A press on a button over a car is the button's alone, through the input path every
// run mode shares (the click router in the engine's input hook, then the tap input).
#include <gtest/gtest.h>

#include <memory>

#include "frontend/window/UiClickRouter.h"
#include "game/flow/UIManager.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/DrivingFixture.h"

namespace {

using testing_support::RoadFixture;

class ButtonOverCarTest : public testing_support::DrivingFixture {
protected:
    ButtonOverCarTest() {
        camera->node().setPosition({100, 40, 20});
        camera->node().LookAt({100, 0, 20.01f});
        CreateNode("Traffic").AddComponent<TrafficController>().vehicleMask = RoadFixture::vehicleMask;
        platform::Input::SetSource(input);
        engine->pollInput = [this] { router.Route(*scene); };
        car = &Obstacle("Car", 20);
        Step();
    }
    ~ButtonOverCarTest() override { platform::Input::Reset(); }

    /// A button of a panel laid over the car's point on screen.
    platform::Button& ButtonOverTheCar() {
        platform::Node& canvasNode = CreateNode("Canvas");
        canvasNode.AddComponent<platform::Canvas>();
        panel = &canvasNode.AddChild("Panel");
        platform::Node& n = panel->AddChild("Resume");
        auto& rt = platform::RectTransform::Of(n);
        rt.setAnchors({0, 0}, {0, 0});
        rt.setSizeDelta({4000, 4000});  // the whole screen, whatever its size
        n.AddComponent<platform::Image>();
        return n.AddComponent<platform::Button>();
    }
    /// Presses the car's point on screen and runs a few frames after it.
    void PressTheCar() {
        const glm::vec3 screen = camera->WorldToScreenPoint(car->node().position() + glm::vec3(0, 0.75f, 0));
        input->TapAtFrame(platform::Time::frameCount() + 1, {screen.x, screen.y});
        Step(4);
    }

    std::shared_ptr<platform::ScriptedInput> input = std::make_shared<platform::ScriptedInput>();
    frontend::UiClickRouter router;
    CarWithAI* car = nullptr;
    platform::Node* panel = nullptr;
};

TEST_F(ButtonOverCarTest, WithNoButtonThePressTapsTheCar) {
    PressTheCar();
    EXPECT_TRUE(car->isTappedForSpeed);
    EXPECT_EQ(flow->MoveCount, 2);
}

TEST_F(ButtonOverCarTest, APressThatClicksAButtonSpendsNoMoveEvenWhenTheClickClosesItsPanel) {
    struct Case {
        const char* name;
        bool closesPanel;  // RESUME, RESTART and every panel that closes on press
    };
    for (const Case& c : {Case{"a button that stays", false}, Case{"a panel closed by its button", true}}) {
        SCOPED_TRACE(c.name);
        platform::Button& button = ButtonOverTheCar();
        int clicks = 0;
        button.onClick.AddListener([&] {
            ++clicks;
            if (c.closesPanel) panel->SetActive(false);
        });
        Step();
        PressTheCar();
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(car->isTappedForSpeed);
        EXPECT_EQ(flow->MoveCount, 3);
        scene->DestroyImmediate(panel->parent());
        Step();
    }
}

}  // namespace
