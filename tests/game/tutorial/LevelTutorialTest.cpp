/*
 * Runs tutorials the way a level does, through events and listeners, and by direct calls. In the
 * first test a raised GameEvent reaches the listeners of an instantiated level piece, which call
 * StartTutorial, StartMidPhase or EndTutorial on the TapTutorialUI beside them; its state and the
 * banners on the shared canvas show the result. The second test starts tap, hold and swipe
 * tutorials together, checks where their hands land relative to a car on screen, then ends the
 * level through UIManager::OnLevelEnd.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/UIManager.h"
#include "game/services/GameEvent.h"
#include "game/tutorial/SwipeTutorial.h"
#include "game/tutorial/TapAndHoldTutorial.h"
#include "game/tutorial/TapTutorial.h"
#include "game/tutorial/TapTutorialUI.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

/// A level piece whose listeners start, advance and end its tutorial, as the
/// level catalogue wires one.
const char* const kLevel = R"({"format": 1, "root": {"name": "Level", "children": [
  {"name": "Tutorial", "components": [
    {"type": "TapTutorialUI", "id": "tutorial", "fields": {
      "text1": "tap a movIng car\\nto brake it", "text2": "it stops the traffic"}},
    {"type": "GameEventListener", "fields": {"gameEventTuple": {
      "events": ["events/Start.json"], "response": [{"target": "tutorial", "method": "StartTutorial"}]}}},
    {"type": "GameEventListener", "fields": {"gameEventTuple": {
      "events": ["events/Mid.json"], "response": [{"target": "tutorial", "method": "StartMidPhase"}]}}},
    {"type": "GameEventListener", "fields": {"gameEventTuple": {
      "events": ["events/End.json"], "response": [{"target": "tutorial", "method": "EndTutorial"}]}}}]}]}})";

class LevelTutorialTest : public tutorial_testing::TutorialFixture {
protected:
    // The level names its events by path, so the event files have to exist before a test
    // instantiates it.
    LevelTutorialTest() {
        for (const char* name : {"Start", "Mid", "End"})
            WriteFile(std::string("events/") + name + ".json", R"({"format": 1, "asset": "GameEvent"})");
        WriteFile("levels/Level.json", kLevel);
    }
    // Loads by the same path the level's listeners use; the call reaches them only because both
    // sides get the same GameEvent object.
    void Raise(const char* name) { assets->Load<GameEvent>(std::string("events/") + name + ".json")->Raise(); }
    /// The banners on the tutorial canvas that have not begun to leave.
    std::vector<std::string> ShownTexts() const {
        std::vector<std::string> texts;
        // A banner stays on the canvas while it animates out, so without the filter a phase change
        // would briefly list the old text next to the new one.
        for (auto* banner : canvasNode->GetComponentsInChildren<Tarnwell::HeaderTextTutorial>())
            if (!banner->IsDisappearing()) texts.push_back(banner->Text());
        return texts;
    }
};

TEST_F(LevelTutorialTest, TheLevelsListenersRunThePhasesInOrderAndEachOnce) {
    ASSERT_TRUE(service) << FirstError();
    platform::Node* level = assets->Instantiate("levels/Level.json", *scene);
    ASSERT_TRUE(level) << FirstError();
    auto* tutorial = level->GetComponentInChildren<TapTutorialUI>();

    // EndTutorial acts only from state 1. In state 0 it leaves the state alone, so the Mid raised
    // next still moves it to 1.
    Raise("End");  // before the mid phase: nothing
    Raise("Mid");
    EXPECT_EQ(tutorial->state, 1) << "the mid phase has no start guard";
    Raise("Mid");
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"It stops the traffIc"})) << "shown once";

    // The first copy must be gone before the second is used, or its listeners would answer the
    // same events and add banners of their own.
    platform::Destroy(level);
    Step(20);
    level = assets->Instantiate("levels/Level.json", *scene);
    // The earlier pointer belonged to the destroyed level, so it is looked up again in the new
    // copy.
    tutorial = level->GetComponentInChildren<TapTutorialUI>();
    Raise("Start");
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"tap a movIng car\nto brake It"}));
    EXPECT_EQ(tutorial->headerTextTutorial->rectTransform()->anchoredPosition(), glm::vec2(0, 500));
    Raise("End");
    EXPECT_EQ(tutorial->state, 0);
    Raise("Mid");
    // Gives the first banner time to leave before the second text is checked alone.
    Step(20);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"It stops the traffIc"}));
    Raise("End");
    EXPECT_EQ(tutorial->state, 2);
    Step(20);
    EXPECT_TRUE(ShownTexts().empty());
    // Stricter than the check before it, which would also pass for banners still on their way out.
    EXPECT_TRUE(canvasNode->GetComponentsInChildren<Tarnwell::HeaderTextTutorial>().empty()) << "banners destroy themselves";
}

// Three kinds of tutorial share one holder, one canvas and one static camera lock, so a single
// level end has to clear all of their hands.
TEST_F(LevelTutorialTest, ALevelEndDuringTheFirstPhaseHidesEverythingAndKeepsTheState) {
    ASSERT_TRUE(service) << FirstError();
    platform::Node& cameraNode = CreateNode("Camera");
    cameraNode.setPosition({0, 20, -20});
    cameraNode.LookAt({0, 0, 0});
    auto& camera = cameraNode.AddComponent<platform::Camera>();
    camera.isMain = true;
    platform::Node& car = CreateNode("Car");
    car.setPosition({3, 0, 2});
    platform::Node& holder = CreateNode("Tutorials");
    auto& never = holder.AddComponent<TapTutorial>();
    never.OnExit();  // never started: nothing
    auto& tap = holder.AddComponent<TapTutorial>();
    // Only the first car is set, which makes the later ShowHand2 call a test of the null case.
    tap.targetCar1 = &car;
    auto& hold = holder.AddComponent<TapAndHoldTutorial>();
    hold.target = &car;
    auto& swipe = holder.AddComponent<SwipeTutorial>();

    tap.StartTutorial();
    tap.ShowHand1();
    tap.ShowHand2();  // no second car: nothing
    hold.StartTutorial();
    swipe.StartTutorial();
    EXPECT_TRUE(OrbitalCamera::IsLocked);
    const glm::vec3 screen = camera.WorldToScreenPoint(car.position());
    // The tap hand's offset is in canvas units (a node without a car body has no outline to keep to).
    const float canvasScale = canvasNode->GetComponent<platform::Canvas>()->scaleFactor();
    const glm::vec3 tapAt = tap.tapHandTutorial->rectTransform()->position();
    // The tap offset scales with the canvas while the hold offset is in plain screen pixels: at a
    // scale factor of 0.5 the tap hand would sit 25 right and 20 down, the hold hand still 30 and
    // 50.
    EXPECT_NEAR(tapAt.x, screen.x + 50 * canvasScale, 1e-2f);
    EXPECT_NEAR(tapAt.y, screen.y - 40 * canvasScale, 1e-2f);
    const glm::vec3 holdAt = hold.tapAndHoldHandTutorial->rectTransform()->position();
    EXPECT_NEAR(holdAt.x, screen.x + 30, 1e-2f);
    EXPECT_NEAR(holdAt.y, screen.y - 50, 1e-2f);
    EXPECT_EQ(hold.tapAndHoldHandTutorial->Text(), "Tap & Hold");
    EXPECT_EQ(swipe.slideHandTutorial->Text(), "Swipe");
    Step(5);

    UIManager::OnLevelEnd.Invoke();
    // Twenty frames let the fade-outs finish, since the hands leave the canvas only after them.
    Step(20);
    EXPECT_TRUE(canvasNode->GetComponentsInChildren<Tarnwell::BaseHandTutorial>().empty());
    EXPECT_FALSE(tap.tapHandTutorial);
    // State 0 after the level end shows that hiding the widgets does not count as reaching the
    // next phase.
    EXPECT_EQ(tap.state, 0);
    EXPECT_EQ(hold.state, 0);

    swipe.StartMidPhase();
    EXPECT_FALSE(OrbitalCamera::IsLocked) << "the swipe's mid phase unlocks the camera";
    // The static event outlives the holder, so its tutorials must unsubscribe as they are
    // destroyed. The last Invoke has no expectation after it; returning normally is the check.
    platform::Destroy(holder);
    Step();
    UIManager::OnLevelEnd.Invoke();  // the destroyed tutorials are off the list
}

}  // namespace
