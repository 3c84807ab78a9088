/*
 * Checks when routines run, wait and end. StartRoutine runs a routine up to its first wait inside
 * the call, and each frame stepped by a test then resumes those whose wait is over. Runner's
 * routines write what they did and the frame number into its trail, so one comparison covers both
 * order and timing. A routine is tied to the component it was started on, and the later tests end
 * or refuse it through that component, its node, its handle or the closing scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/routine/Routine.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

/// A component whose routines write the frame at which each step ran.
struct Runner : Component {
    std::vector<std::string> trail;

    // Entries read like "tick@1". Frame 0 means that the step ran inside StartRoutine, before any
    // frame was stepped.
    void Note(const std::string& what) { trail.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine GameWait(double seconds) {
        Note("begin");
        co_await WaitForSeconds(seconds);
        Note("game");
    }
    Routine RealWait(double seconds) {
        Note("begin");
        co_await WaitForSecondsRealtime(seconds);
        Note("real");
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Note("tick");
        }
    }
    Routine Child() {
        Note("child");
        co_await NextFrame();
        Note("child done");
    }
    Routine Parent() {
        Note("parent");
        co_await Child();
        Note("parent done");
    }
    // The routine keeps a reference to the caller's bool and reads it in later frames, so the bool
    // must outlive the routine.
    Routine Until(const bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        Note("until");
    }
    Routine While(const bool& flag) {
        co_await WaitWhile([&flag] { return flag; });
        Note("while");
    }
    Routine Instant() {
        Note("instant");
        // This keyword is what makes the function a coroutine; without it there would be no
        // Routine to return.
        co_return;
    }
};

/// Counts the routine frames that are alive.
struct Counted {
    int& alive;
    explicit Counted(int& count) : alive(count) { ++alive; }
    ~Counted() { --alive; }
};

/// Fades another component out when destroyed, as the game's panels do.
struct FadeOnDestroy : Component {
    Runner* panel = nullptr;
    int* alive = nullptr;
    Routine Fade() {
        Counted frame(*alive);
        co_await NextFrame();
    }
    // The routine is started on the panel and not on this component, so the end of this component
    // alone would not end it.
    void OnDestroy() override { StartRoutine(*panel, Fade()); }
};

class RoutineTest : public testing_support::SceneFixture {
protected:
    Runner& runner = CreateNode("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    StartRoutine(runner, runner.Frames(2));
    // Frames waits before its first note, so nothing is written in the call itself. The third step
    // below finds nothing left to do.
    EXPECT_TRUE(runner.trail.empty());
    Step();
    Step();
    Step();
    EXPECT_EQ(runner.trail, (std::vector<std::string>{"tick@1", "tick@2"}));
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhileFrozenAndRealTimeWaitsDoNot) {
    Time::setTimeScale(0);
    auto game = StartRoutine(runner, runner.GameWait(0.5));
    auto real = StartRoutine(runner, runner.RealWait(0.5));
    // 29 frames are about 0.483 s, just short of the 0.5 s wait.
    Step(29);
    EXPECT_TRUE(real.IsRunning());
    Step();
    EXPECT_FALSE(real.IsRunning()) << "real time: 30 frames of 1/60 s";
    Step(120);
    EXPECT_TRUE(game.IsRunning()) << "game time does not move at time scale 0";
    Time::setTimeScale(1);
    // The frozen 150 frames count for nothing towards the game time wait. It needs its full 30
    // frames from here and ends at frame 180.
    Step(30);
    EXPECT_FALSE(game.IsRunning());
    EXPECT_EQ(runner.trail, (std::vector<std::string>{"begin@0", "begin@0", "real@30", "game@180"}));
}

TEST_F(RoutineTest, AWaitOfZeroOrLessEndsAtTheNextFrame) {
    for (double s : {0.0, -1.0}) {
        runner.trail.clear();
        // The frame count runs on between the two cases, so the expected frame is taken relative
        // to it.
        const int frame = Time::frameCount();
        StartRoutine(runner, runner.GameWait(s));
        Step();
        ASSERT_EQ(runner.trail.size(), 2u);
        EXPECT_EQ(runner.trail[1], "game@" + std::to_string(frame + 1));
    }
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsInsideItsCallerAndIsWaitedFor) {
    StartRoutine(runner, runner.Parent());
    EXPECT_EQ(runner.trail, (std::vector<std::string>{"parent@0", "child@0"}));
    Step();
    // The child's wait holds up the parent too. Once the child ends, the parent goes on in the
    // same frame and not one later.
    EXPECT_EQ(runner.trail, (std::vector<std::string>{"parent@0", "child@0", "child done@1", "parent done@1"}));
}

TEST_F(RoutineTest, ConditionWaitsCheckEveryFrame) {
    bool flag = false;
    bool busy = true;
    StartRoutine(runner, runner.Until(flag));
    StartRoutine(runner, runner.While(busy));
    Step(3);
    // Three frames pass with neither condition met; both routines resume in the first frame after
    // the change.
    EXPECT_TRUE(runner.trail.empty());
    flag = true;
    busy = false;
    Step();
    EXPECT_EQ(runner.trail, (std::vector<std::string>{"until@4", "while@4"}));
}

TEST_F(RoutineTest, EndsWithItsComponentOrNodeOrHandle) {
    struct Case {
        const char* name;
        std::function<void(Runner&, RoutineHandle&)> cut;
    };
    const std::vector<Case> cases = {
        {"node deactivated", [](Runner& r, RoutineHandle&) { r.node().SetActive(false); }},
        {"component destroyed", [](Runner& r, RoutineHandle&) { Destroy(&r); }},
        {"node destroyed at once", [](Runner& r, RoutineHandle&) { DestroyImmediate(&r.node()); }},
        {"handle stopped", [](Runner&, RoutineHandle& h) { StopRoutine(h); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runner& r = CreateNode(c.name).AddComponent<Runner>();
        // With 100 frames to go, the routine can't have ended by itself when the handle is
        // checked.
        RoutineHandle h = StartRoutine(r, r.Frames(100));
        Step();
        c.cut(r, h);
        // Gives a removal that is not immediate the time to happen. The runner may be gone after
        // the cut, so only the handle is used from here on.
        Step();
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(Routines::RunningCount(), 0u);
    }
}

TEST_F(RoutineTest, DeactivationEndsTheRoutineForGoodEvenAfterReactivation) {
    RoutineHandle h = StartRoutine(runner, runner.Frames(100));
    Step();
    runner.node().SetActive(false);
    // Reactivated before another frame is stepped, so the routine must end at the deactivation
    // itself and not through a later look at the node's state.
    runner.node().SetActive(true);
    Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runner.trail, (std::vector<std::string>{"tick@1"}));
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeFailsWithAnError) {
    runner.node().SetActive(false);
    RoutineHandle h = StartRoutine(runner, runner.Frames(1));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(RoutineTest, NoRoutineStartsWhileItsSceneIsTornDown) {
    // Declared outside the block because it is written through a pointer while the scene closes.
    int alive = 0;
    {
        Scene closing;
        Runner& panel = closing.CreateNode("panel").AddComponent<Runner>();
        // Destroyed first (the last root goes first), while the panel still lives.
        FadeOnDestroy& fader = closing.CreateNode("fader").AddComponent<FadeOnDestroy>();
        fader.panel = &panel;
        fader.alive = &alive;
    }
    EXPECT_EQ(alive, 0) << "a routine nothing will resume holds its frame for ever";
    // Here the refusal is silent, unlike a start on an inactive node, which logs an error.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RoutineTest, ARoutineWithoutWaitsEndsInsideStart) {
    RoutineHandle h = StartRoutine(runner, runner.Instant());
    // The routine has already ended when the handle is returned, so the handle must cope with
    // having nothing to follow.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(runner.trail, (std::vector<std::string>{"instant@0"}));
}

}  // namespace
