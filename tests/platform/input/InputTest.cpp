/*
 * Checks how reports from an input source become what a game component sees in each frame:
 * pressed, held, released, pointer position and keys. Scripted sources place taps and keys by
 * frame number or by clock, and a replayed source hands over prepared reports one poll at a time.
 * A source must be installed before the frames that should read it are stepped. The last test
 * covers key names on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

using InputTest = testing_support::SceneFixture;

/// What a game component sees of the pointer in each frame.
struct PointerLog : Component {
    // One frame's answers, copied during Update because the edges differ from frame to frame.
    struct Seen {
        int frame;
        bool pressed, held, released;
        glm::vec2 position;
        bool escape, f12;
    };
    std::vector<Seen> frames;
    void Update() override {
        frames.push_back(Seen{Time::frameCount(), Input::PointerPressed(), Input::PointerHeld(),
                              Input::PointerReleased(), Input::pointerPosition(), Input::KeyPressed(Key::Escape),
                              Input::KeyPressed(Key::F12)});
    }
    // Turns a frame number into an index. It relies on one entry per frame without gaps: if
    // recording began in frame 1, frame 3 is entry 2. A frame outside the recording makes at()
    // throw.
    const Seen& At(int frame) const { return frames.at(static_cast<std::size_t>(frame - frames.front().frame)); }
};

TEST_F(InputTest, AScriptedTapPressesInItsFrameAndReleasesInTheNext) {
    auto script = std::make_shared<ScriptedInput>();
    script->TapAtFrame(3, {120, 40});
    // The last argument is how many frames the pointer stays down: pressed in 6, held in 6 and 7,
    // released in 8. The tap above uses the default of one frame, so it is pressed in 3 and
    // released in 4.
    script->TapAtFrame(6, {10, 900}, 2);
    script->PressKeyAtFrame(4, Key::F12);
    Input::SetSource(script);
    auto& seen = CreateNode().AddComponent<PointerLog>();
    Step(9);

    for (int frame = 1; frame <= 9; ++frame) {
        SCOPED_TRACE(frame);
        const auto& s = seen.At(frame);
        EXPECT_EQ(s.pressed, frame == 3 || frame == 6);
        EXPECT_EQ(s.held, frame == 3 || frame == 6 || frame == 7);
        EXPECT_EQ(s.released, frame == 4 || frame == 8);
        EXPECT_EQ(s.f12, frame == 4);
        EXPECT_FALSE(s.escape);
    }
    EXPECT_EQ(seen.At(3).position, glm::vec2(120, 40));
    EXPECT_EQ(seen.At(5).position, glm::vec2(120, 40)) << "the last position stays";
    EXPECT_EQ(seen.At(7).position, glm::vec2(10, 900));
    EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, TimedTapsComeInTheFirstFrameStartingAtTheirTime) {
    auto script = std::make_shared<ScriptedInput>();
    script->TapAtTime(0.05, {1, 1});                                    // game time
    script->Tap(ScriptedInput::Clock::RealTime, 0.10, {2, 2});          // real time, while frozen
    script->PressKey(ScriptedInput::Clock::GameTime, 0.5, Key::Escape);  // never reached while frozen
    Input::SetSource(script);
    auto& seen = CreateNode().AddComponent<PointerLog>();
    Step(4);  // frames start at 0, 1/60, 2/60, 3/60: the tap at 0.05 s comes in frame 4
    EXPECT_FALSE(seen.At(3).pressed);
    EXPECT_TRUE(seen.At(4).pressed);
    // Freezes game time after frame 4, so from here only real-time entries can come due.
    Time::setTimeScale(0);
    Step(60);
    // Stays 0 if the tap never shows. The position check keeps the earlier tap at (1, 1) from
    // being counted.
    int pressedIn = 0;
    for (auto& s : seen.frames)
        if (s.pressed && s.position == glm::vec2(2, 2)) pressedIn = s.frame;
    EXPECT_EQ(pressedIn, 7) << "frame 7 starts at 6/60 s of real time";
    EXPECT_FALSE(script->finished()) << "the game-time key waits while the game is frozen";
    for (auto& s : seen.frames) EXPECT_FALSE(s.escape);
}

/// A source that reports what a window would between two frames.
struct ReplaySource : InputSource {
    std::vector<InputEvents> polls;
    std::size_t next = 0;
    // Hands out the next prepared report; once the list is used up, events is left as it was
    // passed in.
    void Poll(InputEvents& events) override {
        if (next < polls.size()) events = polls[next++];
    }
};

TEST_F(InputTest, EdgesComeFromTheSourcesEventsAndFromItsHeldState) {
    auto source = std::make_shared<ReplaySource>();
    InputEvents quickClick;  // down and up again between two frames
    // Both edges fall within a single report, so the pointer is never seen as down at the end of a
    // frame.
    quickClick.pointerPresses = quickClick.pointerReleases = 1;
    InputEvents heldOnly;  // a source that reports only the level
    heldOnly.pointerDown = true;
    heldOnly.hasPosition = true;
    heldOnly.pointerPosition = {5, 6};
    source->polls = {quickClick, heldOnly, heldOnly, InputEvents{}};
    Input::SetSource(source);
    struct Expect {
        bool pressed, held, released;
    };
    // The click gives both edges without a hold. The first level-only report rises from up to
    // down, so a press is derived; the second changes nothing; the empty one drops the level, so a
    // release is derived.
    const Expect frames[] = {{true, false, true}, {true, true, false}, {false, true, false}, {false, false, true}};
    for (const auto& e : frames) {
        Step();
        SCOPED_TRACE(Time::frameCount());
        EXPECT_EQ(Input::PointerPressed(), e.pressed);
        EXPECT_EQ(Input::PointerHeld(), e.held);
        EXPECT_EQ(Input::PointerReleased(), e.released);
    }
    // The empty last report brought no position, and the one before it still stands.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(5, 6));

    // A held frame gives the pointer something to let go of; next is rewound so the new list is
    // read from its start.
    source->polls = {heldOnly};
    source->next = 0;
    Step();
    Input::SetSource(nullptr);
    Step();
    EXPECT_TRUE(Input::PointerReleased()) << "losing the source lets go of the pointer";
}

TEST_F(InputTest, KeysHaveNamesBothWays) {
    const std::pair<Key, const char*> cases[] = {
        {Key::A, "A"}, {Key::Z, "Z"}, {Key::Digit0, "0"}, {Key::Digit9, "9"}, {Key::Escape, "Escape"}, {Key::F12, "F12"}};
    for (auto [key, name] : cases) {
        // Compares the characters, since the two names need not share an address.
        EXPECT_STREQ(KeyName(key), name);
        EXPECT_EQ(KeyFromName(name), key);
    }
    // Reading a name ignores case, while KeyName writes it in one fixed form; unknown and empty
    // names give no key.
    EXPECT_EQ(KeyFromName("f12"), Key::F12);
    EXPECT_EQ(KeyFromName("q"), Key::Q);
    EXPECT_EQ(KeyFromName("F13"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

}  // namespace
