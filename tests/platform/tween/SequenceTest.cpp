/*
 * Runs sequences frame by frame and compares what their items did with the frame numbers that the
 * timeline predicts. Probes record the frames at which a tween first updated and completed, while
 * callbacks count or log their own firing. Unless a test passes a frame length, a frame is 1/60 s,
 * so a time in seconds times 60 gives the expected frame. The tests go from item placement through
 * pausing, looping and killing to the tweens a sequence refuses and sequences inside sequences.
 * Local variables are captured by reference or through this, so they have to outlive the tweens
 * that write to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"
#include "TweenProbe.h"

using namespace platform;
using tween_testing::Probe;

namespace {

using SequenceTest = testing_support::SceneFixture;

::testing::AssertionResult ColorNear(const Color& actual, const Color& expected) {
    // The largest difference of the four channels decides, so one wrong channel is enough to fail.
    const float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                              std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    if (d < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << ")";
}

/// A timeline with every kind of item; times in seconds:
///   a [0, 0.5] appended, b [0, 0.25] joined to it, e [0.3, 0.5] inserted,
///   callback at 0.6, interval to 1.0, c [1.25, 1.75] appended with a 0.25 delay,
///   d [1.0, 1.25] joined to c (at c's place, not counting c's delay), callback at 1.75.
struct Timeline {
    // The tweens and callbacks made by Build hold the addresses of these members, so a Timeline
    // must not be copied or moved once it is built.
    Probe a, b, c, d, e;
    std::vector<std::string> calls;
    int completes = 0;
    Sequence seq;

    void Build() {
        // Append moves the end of the timeline, while Join and Insert place an item without moving
        // it here, because b, d and e all end before it. The length is therefore 0.5 (a) + 0.5
        // (interval) + 0.25 + 0.5 (c with its delay) = 1.75 s. Insert comes last in the chain
        // although e starts at 0.3 s: its place comes from the given time, not from the call
        // order.
        seq = Tweens::NewSequence();
        seq.Append(a.To(1, 0.5f))
            .Join(b.To(1, 0.25f))
            .AppendInterval(0.5f)
            .Append(c.To(1, 0.5f).SetDelay(0.25f))
            .Join(d.To(1, 0.25f))
            .InsertCallback(0.6f, [this] { calls.push_back("0.6 @" + std::to_string(Time::frameCount())); })
            .AppendCallback([this] { calls.push_back("end @" + std::to_string(Time::frameCount())); })
            .Insert(0.3f, e.To(1, 0.2f))
            .OnComplete([this] { ++completes; });
    }
};

TEST_F(SequenceTest, ItemsStartAndEndAtTheirPlaceInTheTimeline) {
    Timeline t;
    t.Build();
    EXPECT_NEAR(t.seq.Duration(), 1.75, 1e-6);
    Step(10);
    t.e.value = 0.5f;  // e has not started: its start value is read when it does
    // Frame 24 is 0.4 s. e runs from 0.3 to 0.5 s, so it is halfway from 0.5 to 1, which is 0.75.
    // Had it captured 0 when it was built, it would stand at 0.5.
    Step(14);
    EXPECT_NEAR(t.e.value, 0.75f, 1e-4) << "at 0.4 s, halfway from the value it found at 0.3 s";
    Step(200);
    // Frames are the timeline's seconds times 60: e starts at 0.3 s, frame 18, and c ends at 1.75
    // s, frame 105. An item gets its first update in the frame that reaches its start. For a and
    // b, which start at 0, that is frame 1.
    struct Expect {
        const char* name;
        const Probe& probe;
        int first, complete;
    } expects[] = {
        {"a", t.a, 1, 30}, {"b", t.b, 1, 15}, {"e", t.e, 18, 30}, {"d", t.d, 60, 75}, {"c", t.c, 75, 105},
    };
    for (const auto& x : expects) {
        EXPECT_EQ(x.probe.firstUpdateFrame, x.first) << x.name;
        EXPECT_EQ(x.probe.completeFrame, x.complete) << x.name;
        EXPECT_EQ(x.probe.completes, 1) << x.name;
        EXPECT_EQ(x.probe.value, 1) << x.name;
    }
    EXPECT_EQ(t.calls, (std::vector<std::string>{"0.6 @36", "end @105"}));
    EXPECT_EQ(t.completes, 1);
    EXPECT_FALSE(t.seq.IsActive());
    EXPECT_FALSE(t.seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u) << "items go with their sequence";
}

TEST_F(SequenceTest, AFrameThatJumpsOverItemsFiresEachCallbackOnce) {
    Timeline t;
    t.Build();
    // One frame of 0.7 s passes the ends of a, b and e and the callback at 0.6 s, but not the
    // start of d at 1.0 s.
    Step(1, 0.7f);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"0.6 @1"}));
    EXPECT_EQ(t.a.completes, 1);
    EXPECT_EQ(t.e.completes, 1);
    EXPECT_EQ(t.d.firstUpdateFrame, -1);
    // This frame runs far past 1.75 s, so c and d have to start, land on their end value and
    // complete within it.
    Step(1, 5.0f);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"0.6 @1", "end @2"}));
    for (const Probe* p : {&t.a, &t.b, &t.c, &t.d, &t.e}) {
        EXPECT_EQ(p->completes, 1);
        EXPECT_EQ(p->value, 1);
    }
    EXPECT_EQ(t.completes, 1);
}

TEST_F(SequenceTest, PrependIntervalShiftsEverything) {
    Probe p;
    int called = -1;
    Sequence s = Tweens::NewSequence();
    // The interval is prepended last, so it has to move items that are already placed: the tween
    // and the callback both go from 0 to 0.5 s, and the length grows from 0.25 to 0.75 s.
    s.Append(p.To(1, 0.25f)).InsertCallback(0, [&] { called = Time::frameCount(); }).PrependInterval(0.5f);
    EXPECT_NEAR(s.Duration(), 0.75, 1e-6);
    // Frame 29 is just short of 0.5 s, so nothing may have happened yet.
    Step(29);
    EXPECT_EQ(called, -1);
    EXPECT_EQ(p.firstUpdateFrame, -1);
    Step(30);
    EXPECT_EQ(called, 30);
    EXPECT_EQ(p.firstUpdateFrame, 30);
    EXPECT_EQ(p.completeFrame, 45);
}

// The crash banner: built once, real time, paused, kept, replayed with Restart.
TEST_F(SequenceTest, APausedKeptSequenceReplaysFromItsCapturedStartValues) {
    Node& text = CreateNode("streaktext");
    Color colour = Color::clear();
    const Color finalColor(1, 0.5f, 0, 1);
    // The colour lives in a local variable, not in the node, so the target is set by hand to tie
    // the fade to the node.
    auto fade = [&](const Color& to, float d) {
        return Tweens::To<Color>([&] { return colour; }, [&](Color c) { colour = c; }, to, d).SetTarget(text);
    };
    int completes = 0;
    Sequence banner = Tweens::NewSequence()
                          .Append(NodeTweens::LocalScale(text, 1, 0.3f))
                          .Join(fade(finalColor, 0.3f))
                          .AppendInterval(1)
                          .Append(fade(Color::clear(), 0.3f))
                          .SetUpdate(true)
                          .SetAutoKill(false)
                          .OnComplete([&] { ++completes; })
                          .Pause();
    Time::setTimeScale(0);  // the banner runs while the game is frozen
    // These frames pass while the sequence is paused, so the scale must still be the node's own 1.
    Step(30);
    EXPECT_EQ(text.localScale(), glm::vec3(1));
    EXPECT_FALSE(banner.IsPlaying());

    // The values are set before Restart because the first run captures its start values from them.
    // Later runs rewind to those captured values.
    auto crash = [&] {
        colour = Color::clear();
        text.setLocalScale(glm::vec3(1.2f));
        banner.Restart();
    };
    // A run lasts 0.3 + 1 + 0.3 = 1.6 s, which is 18 + 60 + 18 = 96 frames. The 30 idle frames
    // that follow must not complete the sequence again, which the exact count in the second run
    // confirms.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        crash();
        Step(18);  // 0.3 s
        EXPECT_NEAR(text.localScale().x, 1, 1e-5);
        EXPECT_TRUE(ColorNear(colour, finalColor));
        Step(60);
        EXPECT_TRUE(ColorNear(colour, finalColor)) << "holds for a second";
        Step(18);
        EXPECT_TRUE(ColorNear(colour, Color::clear()));
        EXPECT_EQ(completes, run + 1);
        EXPECT_TRUE(banner.IsActive()) << "not disposed when it completes";
        EXPECT_TRUE(banner.IsComplete());
        Step(30);
    }

    // A crash during a running banner restarts it at once.
    crash();
    // Frame 70 of the run lies in the hold, between frames 18 and 78, where the colour is at its
    // final value and the scale has reached 1.
    Step(70);
    EXPECT_TRUE(ColorNear(colour, finalColor));
    banner.Restart();
    // No frame has been stepped since Restart and nothing else has set these values, so Restart
    // itself must write the start values back.
    EXPECT_TRUE(ColorNear(colour, Color::clear())) << "rewound to the start values captured by the first tweens";
    EXPECT_NEAR(text.localScale().x, 1.2f, 1e-6);
    // 95 frames are one short of the full 96. This shows that the restarted run counts from zero
    // and that the interrupted one did not complete.
    Step(95);
    EXPECT_EQ(completes, 2);
    Step(1);
    EXPECT_EQ(completes, 3);
}

TEST_F(SequenceTest, PingPongSequenceSlidesBackAndRestartLoopsRewind) {
    // The slide hand: press, slide, release, pause; then backwards, and so on.
    Node& hand = CreateNode();
    Sequence slide = Tweens::NewSequence()
                         .Append(NodeTweens::LocalScale(hand, 0.8f, 0.25f).SetEase(Ease::Linear))
                         .Append(NodeTweens::LocalMove(hand, {200, 0, 0}, 0.5f).SetEase(Ease::Linear))
                         .Append(NodeTweens::LocalScale(hand, 1, 0.25f).SetEase(Ease::Linear))
                         .AppendInterval(0.15f)
                         .SetLoops(-1, LoopType::Yoyo)
                         .SetId(hand);
    // One pass lasts 0.25 + 0.5 + 0.25 + 0.15 = 1.15 s, or 69 frames. Backwards, frame 84 is 15
    // frames from the turn, at 1.15 - 0.25 = 0.9 s. The release runs from 0.75 to 1.0 s, so it is
    // 0.6 done and the scale is 0.8 + 0.2 * 0.6 = 0.92. The pause plays on both sides of the turn,
    // so the hand rests from frame 60 to 78.
    struct Sample {
        int frame;
        float x, scale;
    } samples[] = {
        {15, 0, 0.8f},   {30, 100, 0.8f}, {60, 200, 1},   {69, 200, 1},   // forwards, then the pause
        {78, 200, 1},    {84, 200, 0.92f}, {93, 200, 0.8f}, {108, 100, 0.8f},  // backwards through the release
        {123, 0, 0.8f},  {138, 0, 1},                                       // and the press, to the start
        {153, 0, 0.8f},  {168, 100, 0.8f},                                  // forwards again
    };
    int frame = 0;
    for (const auto& s : samples) {
        Step(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(hand.localPosition().x, s.x, 1e-2) << "frame " << frame;
        EXPECT_NEAR(hand.localScale().x, s.scale, 1e-4) << "frame " << frame;
    }
    // The count is 1 although three items move the hand: they go with their sequence and are not
    // counted separately.
    EXPECT_EQ(Tweens::Kill(hand), 1) << "the sequence's id is the hand";
    Step(10);
    EXPECT_NEAR(hand.localPosition().x, 100, 1e-2) << "stopped where it was";
    EXPECT_FALSE(slide.IsActive());

    // Restart loops: each loop starts again from the start values, callbacks fire per loop.
    Probe p;
    int calls = 0, steps = 0;
    Tweens::NewSequence()
        .AppendCallback([&] { ++calls; })
        .Append(p.To(1, 0.5f))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; });
    // A loop is 30 frames, so frame 45 is halfway through the second. The callback at the start of
    // the loop has fired twice by then, and the value has gone back to 0 and up to 0.5 again.
    Step(45);
    EXPECT_NEAR(p.value, 0.5f, 1e-4);
    EXPECT_EQ(calls, 2);
    Step(45);
    EXPECT_EQ(p.value, 1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    // An item completes once in each loop, unlike a sequence, whose OnComplete waits for the last
    // loop.
    EXPECT_EQ(p.completes, 3);
}

TEST_F(SequenceTest, KillingAnItemOrDestroyingItsTargetLeavesTheRestRunning) {
    Node& icon = CreateNode("icon");
    Node& other = CreateNode("other");
    Probe tail;
    bool iconDone = false;
    int completes = 0;
    Sequence s = Tweens::NewSequence()
                     .Append(NodeTweens::LocalScale(icon, 2, 0.5f).OnComplete([&] { iconDone = true; }))
                     .Join(NodeTweens::LocalMove(other, {1, 0, 0}, 0.5f))
                     .Append(tail.To(1, 0.5f))
                     .OnComplete([&] { ++completes; });
    Step(15);
    scene->DestroyImmediate(&icon);
    EXPECT_EQ(Tweens::Kill(other), 1) << "an item matches by its target";
    // Both items were halfway at frame 15. The value is kept to show that the killed move stays
    // exactly where it stopped.
    const float x = other.localPosition().x;
    Step(60);
    EXPECT_FALSE(iconDone);
    EXPECT_EQ(other.localPosition().x, x);
    EXPECT_EQ(tail.value, 1) << "the sequence goes on without them";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TweensThatCannotBeAddedAreRefused) {
    Probe p, q, r;
    Tween shared = p.To(1, 0.5f);
    Sequence first = Tweens::NewSequence().Append(shared);
    // A tween can have one sequence only. The second sequence logs the refusal and stays empty, so
    // its length is 0.
    Sequence second = Tweens::NewSequence().Append(shared);
    EXPECT_TRUE(log.Contains("already belongs to a sequence"));
    EXPECT_NEAR(second.Duration(), 0, 1e-9);
    first.Append(first);
    EXPECT_TRUE(log.Contains("cannot contain itself"));

    Tween started = q.To(1, 0.5f);
    // One frame is enough for the tween to start on its own, after which no sequence may take it
    // over.
    Step();
    Tweens::NewSequence().Append(started);
    EXPECT_TRUE(log.Contains("has already started"));
    Step();
    first.Append(r.To(1, 1));
    EXPECT_TRUE(log.Contains("the sequence has already started"));
    // The length is still that of the shared tween alone, so the refused 1 s tween has left no gap
    // at the end.
    EXPECT_NEAR(first.Duration(), 0.5, 1e-9);

    // An endless item would never let the sequence end: it plays once.
    Probe s;
    Sequence looped = Tweens::NewSequence().Append(s.To(1, 0.25f).SetLoops(-1));
    EXPECT_NEAR(looped.Duration(), 0.25, 1e-9);
    // The pause is refused as well as logged: the tween still completes below, driven by its
    // sequence.
    shared.Pause();
    EXPECT_TRUE(log.Contains("controlled by its sequence"));
    Step(40);
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(s.completes, 1);
    EXPECT_FALSE(looped.IsActive());
}

TEST_F(SequenceTest, NestedSequencesAndCallbacksThatKillTheirSequence) {
    Probe inner, outerTail;
    int innerCalls = 0;
    Sequence child = Tweens::NewSequence().Append(inner.To(1, 0.25f)).AppendCallback([&] { ++innerCalls; });
    Sequence parent = Tweens::NewSequence().AppendInterval(0.25f).Append(child).Append(outerTail.To(1, 0.25f));
    EXPECT_NEAR(parent.Duration(), 0.75, 1e-6);
    // The child fills 0.25 to 0.5 s of its parent. Frame 24 is 0.4 s, so the inner tween is at
    // (0.4 - 0.25) / 0.25 = 0.6.
    Step(24);
    EXPECT_NEAR(inner.value, 0.6f, 1e-4);
    Step(21);
    EXPECT_EQ(innerCalls, 1);
    EXPECT_EQ(outerTail.value, 1);

    // A callback that kills its own sequence stops everything after it.
    Probe after;
    // The handle is declared before the chain so that the callback can refer to it. The callback
    // and the tween after it are both due at time 0, so the kill has to take effect within the
    // same frame.
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { s.Kill(); }).Append(after.To(1, 0.1f));
    Step(20);
    EXPECT_EQ(after.firstUpdateFrame, -1);
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
