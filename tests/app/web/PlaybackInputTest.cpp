// A shared solution's playback: the link's taps reach the cars, and of the viewer only
// Escape and presses on buttons get through, so the viewer can pause and leave it but
// never tap a car into the solution.
#include <deque>
#include <memory>

#include <gtest/gtest.h>

#include "app/web/PlaybackInput.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"

namespace {

/// The viewer's input, one prepared poll per frame.
class ScriptedViewer : public platform::InputSource {
public:
    std::deque<platform::InputEvents> frames;
    void Poll(platform::InputEvents& events) override {
        if (frames.empty()) return;
        events = frames.front();
        frames.pop_front();
    }
};

platform::InputEvents Press(glm::vec2 at, bool stillDown) {
    platform::InputEvents e;
    e.pointerPresses = 1;
    e.pointerReleases = stillDown ? 0 : 1;
    e.pointerDown = stillDown;
    e.hasPosition = true;
    e.pointerPosition = at;
    return e;
}

class PlaybackInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Screen::SetSize(1000, 2000);
        link.taps = {{2, 5000, 2500}};
        viewer = std::make_shared<ScriptedViewer>();
        // The top tenth of the screen holds the buttons.
        input = std::make_unique<app::PlaybackInput>(std::make_shared<app::SolutionInput>(link, clock), viewer,
                                                     [](glm::vec2 p) { return p.y > 1800; });
        clock.Start();
    }
    void TearDown() override { platform::Statics::ResetAll(); }

    platform::InputEvents Frame() {
        clock.Tick();
        platform::InputEvents events;
        input->Poll(events);
        return events;
    }

    app::SolutionLink link;
    app::LevelClock clock;
    std::shared_ptr<ScriptedViewer> viewer;
    std::unique_ptr<app::PlaybackInput> input;
};

TEST_F(PlaybackInputTest, ViewerReachesButtonsAndEscapeButNeverTheCars) {
    platform::InputEvents escape;
    escape.keysPressed = {platform::Key::Escape};
    viewer->frames = {escape, Press({500, 1000}, false), Press({500, 1900}, true), {}};
    viewer->frames.back().pointerReleases = 1;

    const platform::InputEvents first = Frame();
    EXPECT_EQ(first.keysPressed, std::vector<platform::Key>{platform::Key::Escape});
    EXPECT_EQ(first.pointerPresses, 0);

    // Frame 2 is the solution's tap: the viewer's press on the road is dropped either way.
    const platform::InputEvents solutionFrame = Frame();
    EXPECT_EQ(solutionFrame.pointerPresses, 1);
    EXPECT_FLOAT_EQ(solutionFrame.pointerPosition.x, 500);
    EXPECT_FLOAT_EQ(solutionFrame.pointerPosition.y, 500);

    // A press on a button is the viewer's, held down and then let go the next frame.
    const platform::InputEvents onButton = Frame();
    EXPECT_EQ(onButton.pointerPresses, 1);
    EXPECT_TRUE(onButton.pointerDown);
    EXPECT_FLOAT_EQ(onButton.pointerPosition.y, 1900);
    const platform::InputEvents released = Frame();
    EXPECT_EQ(released.pointerReleases, 1);
    EXPECT_FALSE(released.pointerDown);
}

TEST_F(PlaybackInputTest, PressOffTheButtonsKeepsOnlyThePointersPlace) {
    Frame();
    Frame();  // the solution's only tap
    viewer->frames = {Press({300, 700}, false)};
    const platform::InputEvents events = Frame();
    EXPECT_EQ(events.pointerPresses, 0);
    EXPECT_EQ(events.pointerReleases, 0);
    ASSERT_TRUE(events.hasPosition);
    EXPECT_FLOAT_EQ(events.pointerPosition.x, 300);
}

}  // namespace
