/*
 * Sends presses at screen points through the raycaster and checks which button takes them, what
 * its listeners do and whether a sound follows. A press finds the topmost graphic that accepts
 * rays, goes from there to the button on it or above it in the tree, and clicks if that button may
 * be clicked. A button that cannot be clicked still covers what lies beneath. The parameterised
 * test varies one overlapping layout; the others build their own buttons. Widget positions and
 * sizes are measured from the centre.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClickSound.h"
#include "platform/ui/UiRaycaster.h"
#include "support/UiFixture.h"

using namespace platform;

namespace {

// Two buttons over the same spot of the screen: `back` is the earlier sibling,
// `front` the later one, inside a panel that carries a canvas group.
struct ClickCase {
    std::string name;
    // Runs once the whole layout exists and before the press, so a case can change whatever the
    // layout contains.
    std::function<void(Canvas&, CanvasGroup& frontGroup, Button& back, Button& front)> setup;
    int backClicks;
    int frontClicks;
    /// Presses the front button refused (switched off itself, so it may say why).
    int frontRefusals = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickRoutingTest : public testing_support::UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRoutingTest, PressAtTheOverlapGoesToTheTopmostButtonThatMayTakeIt) {
    int backClicks = 0, frontClicks = 0;
    Button& back = ButtonWidget(*canvasNode, "back", {0, 0}, {300, 300}, &backClicks);
    Node& panel = Widget(*canvasNode, "panel", {0, 0}, {1080, 1920}).node();
    auto& group = panel.AddComponent<CanvasGroup>();
    // Spans x from -100 to 200, while the back button spans -150 to 150, so the press at (10, 10)
    // lies inside both.
    Button& front = ButtonWidget(panel, "front", {50, 0}, {300, 300}, &frontClicks);
    GetParam().setup(*canvas, group, back, front);
    int frontRefusals = 0;
    // Added after setup, so it counts refusals caused by the press.
    front.onRefused.AddListener([&] { ++frontRefusals; });

    const Button* clicked = UiRaycaster::Click(*scene, ScreenPoint({10, 10}));
    EXPECT_EQ(backClicks, GetParam().backClicks);
    EXPECT_EQ(frontClicks, GetParam().frontClicks);
    EXPECT_EQ(frontRefusals, GetParam().frontRefusals);
    // Click returns the button that took the press. A refused press gives null, just like a miss,
    // so the counters are needed to tell them apart.
    EXPECT_EQ(clicked, backClicks ? &back : frontClicks ? &front : nullptr);
}

// The expected numbers are back clicks, front clicks and refusals. Switching off the button itself
// counts as a refusal, while switching off its group blocks the press without one. The final
// lambda makes the case name part of the test name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRoutingTest,
    ::testing::Values(
        ClickCase{"Interactable", [](Canvas&, CanvasGroup&, Button&, Button&) {}, 0, 1},
        ClickCase{"NotInteractableStillShieldsTheButtonBeneath",
                  [](Canvas&, CanvasGroup&, Button&, Button& f) { f.interactable = false; }, 0, 0, 1},
        ClickCase{"GroupNotInteractable", [](Canvas&, CanvasGroup& g, Button&, Button&) { g.interactable = false; }, 0,
                  0},
        ClickCase{"GroupLetsRaysThrough", [](Canvas&, CanvasGroup& g, Button&, Button&) { g.blocksRaycasts = false; },
                  1, 0},
        ClickCase{"DisabledGroupHasNoEffect",
                  [](Canvas&, CanvasGroup& g, Button&, Button&) {
                      // With the group enabled, this setting would let the press through to the
                      // back button; the expected front click shows that a disabled group is
                      // ignored.
                      g.blocksRaycasts = false;
                      g.interactable = false;
                      g.setEnabled(false);
                  },
                  0, 1},
        ClickCase{"TransparentGroupStillTakesThePress", [](Canvas&, CanvasGroup& g, Button&, Button&) { g.alpha = 0; },
                  0, 1},
        ClickCase{"ImageNotARaycastTarget",
                  [](Canvas&, CanvasGroup&, Button&, Button& f) { f.node().GetComponent<Image>()->raycastTarget = false; },
                  1, 0},
        ClickCase{"EarlierSiblingIsBeneath",
                  [](Canvas&, CanvasGroup& g, Button&, Button&) { g.node().SetAsFirstSibling(); }, 1, 0},
        ClickCase{"InactiveButtonIsGone", [](Canvas&, CanvasGroup&, Button&, Button& f) { f.node().SetActive(false); },
                  1, 0},
        ClickCase{"DisabledCanvasTakesNothing", [](Canvas& c, CanvasGroup&, Button&, Button&) { c.setEnabled(false); },
                  0, 0}),
    [](const ::testing::TestParamInfo<ClickCase>& paramInfo) { return paramInfo.param.name; });

using UiClickTest = testing_support::UiFixture;

TEST_F(UiClickTest, APressOnALabelGoesToTheButtonAboveItAndAMissClicksNothing) {
    int clicks = 0;
    Button& button = ButtonWidget(*canvasNode, "button", {0, 0}, {200, 100}, &clicks);
    Node& label = Widget(button.node(), "label", {0, 0}, {180, 80}).node();
    label.AddComponent<Text>().text = "PLAY";

    const UiHit hit = UiRaycaster::Raycast(*scene, ScreenPoint({0, 0}));
    // The ray hits the text, which lies on top, and the button is found above it in the tree.
    EXPECT_EQ(hit.graphic, label.GetComponent<Text>());
    EXPECT_EQ(hit.button, &button);
    EXPECT_EQ(UiRaycaster::Click(*scene, ScreenPoint({0, 0})), &button);
    EXPECT_EQ(clicks, 1);

    // The button is 200 wide and centred, so its right edge is at x = 100. The corner at exactly
    // (100, 50) still counts as inside.
    EXPECT_EQ(UiRaycaster::Click(*scene, ScreenPoint({101, 0})), nullptr) << "just past the right edge";
    EXPECT_EQ(UiRaycaster::Click(*scene, ScreenPoint({100, 50})), &button) << "edges belong to the button";
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiClickTest, HitTestFollowsRotationAndScale) {
    int clicks = 0;
    Button& button = ButtonWidget(*canvasNode, "diamond", {0, 0}, {100, 100}, &clicks);
    // Turned by 45 degrees, the square reaches 50 × √2, about 70.7, along the axes, so (68, 0) is
    // inside. A point is within the diamond while |x| + |y| stays below that; (48, 48) gives 96.
    button.node().setLocalEulerAngles({0, 0, 45});
    // The corner of the unrotated square lies outside the diamond; the tip inside.
    EXPECT_EQ(UiRaycaster::Click(*scene, ScreenPoint({48, 48})), nullptr);
    EXPECT_EQ(UiRaycaster::Click(*scene, ScreenPoint({68, 0})), &button);

    // A zero scale has no inverse, so a point cannot be carried back into the button's own space.
    // The answer has to be a miss.
    button.node().setLocalScale({0, 0, 0});
    EXPECT_EQ(UiRaycaster::Click(*scene, ScreenPoint({0, 0})), nullptr) << "scaled to nothing";
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiClickTest, ClickListRunsInOrderAndSurvivesChangesMadeByItsListeners) {
    Button& button = ButtonWidget(*canvasNode, "button", {0, 0}, {100, 100}, nullptr);
    std::string calls;
    // Declared ahead of the first listener, which captures it by reference. The real id is filled
    // in below, before the click runs.
    int second = 0;
    button.onClick.AddListener([&] {
        calls += "a";
        // Removes a listener that is still waiting its turn in the running click, and the next
        // line adds one. Both change the list while it is being walked.
        button.onClick.RemoveListener(second);
        button.onClick.AddListener([&] { calls += "late"; });
    });
    second = button.onClick.AddListener([&] { calls += "b"; });
    button.onClick.AddListener([&] { calls += "c"; });

    EXPECT_TRUE(button.Click());
    EXPECT_EQ(calls, "ac") << "a removed listener is skipped; an added one waits for the next click";
    // The id was already removed during the click, so a second removal reports false.
    EXPECT_FALSE(button.onClick.RemoveListener(second));
    EXPECT_EQ(button.onClick.AddListener(nullptr), 0);

    button.interactable = false;
    calls.clear();
    // The button refuses a direct Click as well, not just a press that comes through the
    // raycaster.
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(calls, "");
}

TEST_F(UiClickTest, AButtonDestroyedByItsOwnClickEndsTheClickSafely) {
    Button& button = ButtonWidget(*canvasNode, "button", {0, 0}, {100, 100}, nullptr);
    int after = 0;
    Node* node = &button.node();
    // The pointer is captured by value, so the listener does not have to go through the button it
    // destroys.
    button.onClick.AddListener([&, node] { DestroyImmediate(node); });
    button.onClick.AddListener([&] { ++after; });
    // Returns null although the click began, since a pointer to the destroyed button would dangle.
    // The listeners after the destroying one are not run.
    EXPECT_EQ(UiRaycaster::Click(*scene, ScreenPoint({0, 0})), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(UiRaycaster::Raycast(*scene, ScreenPoint({0, 0})).graphic, nullptr);
}

}  // namespace

namespace {

class ClickSoundTest : public testing_support::UiFixture {
protected:
    // Members are initialised before the constructor body, so the device already exists here
    // although it is declared below.
    ClickSoundTest() { Audio::SetDevice(device); }
    std::shared_ptr<SilentAudioDevice> device = std::make_shared<SilentAudioDevice>();
    // The fixture owns the clip and hands UiClickSound a raw pointer, so the clip has to stay
    // alive while presses can play it.
    std::unique_ptr<AudioClip> click = AudioSynth(8000).Tone(Waveform::Sine, 2000, 1200, 0, 0.04f, 0.4f).Build("click");
};

TEST_F(ClickSoundTest, APressThatClicksAButtonPlaysTheClickAndNoOtherPressDoes) {
    int clicks = 0;
    Button& button = ButtonWidget(*canvasNode, "button", {0, 0}, {300, 300}, &clicks);
    UiRaycaster::Click(*scene, ScreenPoint({0, 0}));
    EXPECT_EQ(device->playCount(), 0) << "no clip set: silent";

    UiClickSound::Set(click.get());
    UiRaycaster::Click(*scene, ScreenPoint({0, 0}));
    // The silent press counted too: the sound depends on the click, not the click on the sound.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(device->playCount(), 1);
    EXPECT_EQ(device->lastPlayed(), click.get());

    // Outside the button, which reaches 150 units from the centre.
    UiRaycaster::Click(*scene, ScreenPoint({400, 400}));
    button.interactable = false;
    UiRaycaster::Click(*scene, ScreenPoint({0, 0}));
    EXPECT_EQ(device->playCount(), 1) << "a miss and a button that takes no click are silent";

    button.interactable = true;
    Audio::SetMasterVolume(0);
    UiRaycaster::Click(*scene, ScreenPoint({0, 0}));
    EXPECT_EQ(clicks, 3);
    // At zero volume the device is not asked to play at all, yet the click itself still reached
    // the listener.
    EXPECT_EQ(device->playCount(), 1) << "the sound switch silences clicks";
}

}  // namespace
