/*
 * Drives single tweens through the scene fixture's frames and checks values, callbacks and handles
 * at exact frame counts. A frame is 1/60 s of real time; the time scale changes only what
 * game-time tweens see of it. The tests cover how a tween starts, loops, pauses and ends, then
 * what callbacks may do while tweens are being updated, and last the rotations, punches and
 * shakes. Most tweens are made linear so that a value follows directly from the elapsed time.
 * Getters, setters and callbacks refer to local variables, which have to outlive the tweens.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Rotation.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"
#include "TweenProbe.h"

using namespace platform;
using tween_testing::Probe;

namespace {

using TweenTest = testing_support::SceneFixture;

TEST_F(TweenTest, ValueTweenReachesItsEndOnTimeAndIsKilledAfter) {
    Probe p;
    Tween t = p.To(2, 0.5f);
    EXPECT_TRUE(t.IsPlaying());
    // 15 frames are 0.25 s, half of the duration, so the value is half of 2. Frame 29 must not
    // complete yet, and frame 30 must.
    Step(15);
    EXPECT_NEAR(p.value, 1, 1e-4);
    Step(14);
    EXPECT_EQ(p.completes, 0);
    Step();
    EXPECT_EQ(p.value, 2) << "the last frame lands exactly on the end value";
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(p.completeFrame, 30);
    EXPECT_FALSE(t.IsActive()) << "auto-kill is on by default";
    // A handle tests false once its tween is dead, the same answer that IsActive gives.
    EXPECT_FALSE(t);
    Step(10);
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndNamedEasesApply) {
    float a = 0, b = 0, c = 0;
    Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 1);
    Tweens::To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 1).SetEase("InOutSine");
    Tweens::To<float>([&] { return c; }, [&](float v) { c = v; }, 1, 1).SetEase("NoSuchCurve");
    // All three are halfway at 0.5 s, where OutQuad gives 0.75 and InOutSine 0.5. The unknown name
    // shows 0.75 too, so it fell back to the default curve and not to a linear one.
    Step(30);
    EXPECT_NEAR(a, 0.75f, 1e-4);
    EXPECT_NEAR(b, 0.5f, 1e-4);
    EXPECT_NEAR(c, 0.75f, 1e-4) << "an unknown name keeps the default";
    EXPECT_TRUE(log.Contains("unknown ease \"NoSuchCurve\""));
}

// A tween made during a frame counts its time from that frame, as a routine's wait does.
struct MakesADelayedCall : Component {
    int firedFrame = -1;
    void Start() override {
        // The call holds a pointer to this component, so the component has to live until it fires.
        Tweens::DelayedCall(0.1f, [this] { firedFrame = Time::frameCount(); });
    }
};

TEST_F(TweenTest, DelayedCallFiresWhenItsTimeHasPassed) {
    int beforeFrames = -1;
    Tweens::DelayedCall(0.1f, [&] { beforeFrames = Time::frameCount(); });
    auto& maker = CreateNode().AddComponent<MakesADelayedCall>();
    // Both calls wait 0.1 s, or 6 frames. The first counts from time 0 and fires in frame 6; the
    // component's Start runs in frame 1, so its call fires in frame 7.
    Step(20);
    EXPECT_EQ(beforeFrames, 6) << "made at time 0: 6 frames of 1/60 s";
    EXPECT_EQ(maker.firedFrame, 7) << "made in frame 1 at time 1/60";

    bool fired = false;
    Tween cancelled = Tweens::DelayedCall(0.2f, [&] { fired = true; });
    // The call is due after 12 frames and is killed after 6. The 30 frames that follow go well
    // past its time.
    Step(6);
    cancelled.Kill();
    Step(30);
    EXPECT_FALSE(fired) << "killing a delayed call cancels it";
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsFrozen) {
    Time::setTimeScale(0);
    Probe game, real;
    game.To(1, 0.5f);
    real.To(1, 0.5f).SetUpdate(true);
    int realCalls = 0, gameCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++realCalls; }, true);
    Tweens::DelayedCall(0.5f, [&] { ++gameCalls; });
    Step(15);
    EXPECT_NEAR(real.value, 0.5f, 1e-4);
    Step(15);
    EXPECT_EQ(real.value, 1);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(game.value, 0) << "a game-time tween stands still at time scale 0";
    // A frozen tween gets no update at all, not merely updates that leave its value unchanged.
    EXPECT_EQ(game.firstUpdateFrame, -1);
    EXPECT_EQ(gameCalls, 0);
    Time::setTimeScale(2);
    // At time scale 2, 15 frames give 15 / 60 * 2 = 0.5 s of game time, the whole duration. The
    // frozen frames before have added nothing.
    Step(15);
    EXPECT_EQ(game.value, 1) << "and runs at the scaled rate afterwards";
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, StartValueIsCapturedWhenTheDelayEnds) {
    Node& node = CreateNode();
    node.setLocalPosition({1, 0, 0});
    NodeTweens::LocalMove(node, {3, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(15);
    EXPECT_EQ(node.localPosition().x, 1) << "nothing moves during the delay";
    node.setLocalPosition({2, 0, 0});
    // The delay ends at frame 30, and 15 frames later the move is halfway from 2 to 3, at 2.5. A
    // start captured at creation would give 2, halfway from 1 to 3.
    Step(15 + 15);
    EXPECT_NEAR(node.localPosition().x, 2.5f, 1e-4) << "from the value at the start, not at creation";
    Step(15);
    EXPECT_EQ(node.localPosition().x, 3);
}

TEST_F(TweenTest, LoopsRestartOrPingPong) {
    Probe restart, yoyo, endless;
    int steps = 0;
    restart.To(1, 0.5f).SetLoops(2);
    yoyo.To(1, 0.5f).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Tween forever = endless.To(1, 0.5f).SetLoops(-1, LoopType::Yoyo);
    // Samples are taken at the loop boundaries as well, every 30 frames. At frame 30 the
    // restarting tween shows the end value 1, not the 0 of its next loop. A yoyo of two loops
    // comes to rest at its start, so 0 is its final value.
    struct Sample {
        int frames;
        float restart, yoyo, endless;
    } samples[] = {
        {15, 0.5f, 0.5f, 0.5f}, {30, 1, 1, 1}, {45, 0.5f, 0.5f, 0.5f}, {60, 1, 0, 0}, {75, 1, 0, 0.5f}, {90, 1, 0, 1},
    };
    int frame = 0;
    for (const auto& s : samples) {
        Step(s.frames - frame);
        frame = s.frames;
        EXPECT_NEAR(restart.value, s.restart, 1e-4) << "frame " << frame;
        EXPECT_NEAR(yoyo.value, s.yoyo, 1e-4) << "frame " << frame;
        EXPECT_NEAR(endless.value, s.endless, 1e-4) << "frame " << frame;
    }
    // OnStepComplete fires for each of the two loops, OnComplete once after the last. The endless
    // tween counts its finished loops but does not complete.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(yoyo.completes, 1);
    EXPECT_EQ(yoyo.completeFrame, 60);
    EXPECT_EQ(restart.completeFrame, 60);
    EXPECT_TRUE(forever.IsPlaying());
    EXPECT_EQ(forever.CompletedLoops(), 3);
    EXPECT_EQ(endless.completes, 0);
}

TEST_F(TweenTest, KillByTargetOrIdEndsWithoutCompleting) {
    Node& node = CreateNode();
    Node& owner = CreateNode("owner");
    Probe byId, byName, other, completed;
    Tween move = NodeTweens::LocalMove(node, {1, 0, 0}, 1).SetEase(Ease::Linear);
    bool moveCompleted = false;
    move.OnComplete([&] { moveCompleted = true; });
    // The id and the target can be the same object on different tweens. This one carries the owner
    // as its id and the one named completed has it as its target, so a single Kill has to find
    // both.
    byId.To(1, 1).SetId(owner);
    byName.To(1, 1).SetId("banner");
    other.To(1, 1);
    completed.To(1, 1).SetTarget(owner);
    Step(30);

    // All the tweens are halfway here, so a plain kill leaves 0.5 behind, while a kill that
    // completes first leaves 1 and runs OnComplete.
    EXPECT_EQ(Tweens::Kill(node), 1);
    EXPECT_EQ(Tweens::Kill("banner"), 1);
    EXPECT_EQ(Tweens::Kill(owner, true), 2) << "the id and the target both match";
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(node) == false);
    Step(60);
    EXPECT_NEAR(node.localPosition().x, 0.5f, 1e-4) << "killed where it stood";
    EXPECT_FALSE(moveCompleted);
    EXPECT_NEAR(byName.value, 0.5f, 1e-4);
    EXPECT_EQ(byName.completes, 0);
    EXPECT_EQ(byId.value, 1) << "complete = true jumps to the end first";
    EXPECT_EQ(byId.completes, 1);
    EXPECT_EQ(completed.completes, 1);
    EXPECT_EQ(other.value, 1) << "tweens of other objects go on";
    EXPECT_EQ(Tweens::Kill(node), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    Node& node = CreateNode();
    bool completed = false;
    Tween t = NodeTweens::LocalScale(node, 2, 1).OnComplete([&] { completed = true; });
    Tween punch = NodeTweens::PunchScale(node, glm::vec3(0.5f), 1);
    Step(30);
    // The node goes halfway through both tweens. They have to end without writing to it again and
    // without reporting completion.
    scene->DestroyImmediate(&node);
    Step(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_FALSE(completed);
    t.Kill();  // a handle to a dead tween stays safe
    t.Restart();
    EXPECT_FALSE(t.IsActive());

    // A kept tween whose target goes between two frames must not touch it again.
    Node& kept = CreateNode();
    Tween again = NodeTweens::LocalMove(kept, {1, 0, 0}, 0.1f).SetAutoKill(false);
    // The move takes 6 frames, so it has finished and is merely being kept when its node is
    // destroyed. Restart would write the start position and Complete the end position, so both
    // have to notice that the target is gone.
    Step(10);
    scene->DestroyImmediate(&kept);
    again.Restart();
    again.Complete();
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, CallbacksMayChainKillAndCreateTweens) {
    // The body tilt: down, then back up, then the handle is cleared.
    Node& body = CreateNode();
    Tween rotateTween;
    // The completion callback assigns a new tween to the very handle that held the completing one,
    // so a tween must get through its own callback without that handle. The inner callback then
    // empties the handle.
    auto tilt = [&](float angle) {
        rotateTween.Kill();
        rotateTween = NodeTweens::LocalRotate(body, glm::vec3(angle, 0, 0), 0.1f).OnComplete([&] {
            rotateTween = NodeTweens::LocalRotate(body, glm::vec3(0), 0.1f).OnComplete([&] { rotateTween.Reset(); });
        });
    };
    tilt(3);
    // 0.1 s is 6 frames, so the tilt completes here and its callback has already made the way
    // back.
    Step(6);
    EXPECT_NEAR(EulerFromQuaternion(body.localRotation()).x, 3, 1e-3);
    EXPECT_TRUE(rotateTween.IsPlaying()) << "the way back has begun";
    Step(7);
    EXPECT_NEAR(body.localRotation().w, 1, 1e-6);
    EXPECT_FALSE(rotateTween.SharedCore()) << "cleared when the way back completed";

    tilt(3);
    Step(3);
    tilt(-2);  // kills the first tilt without completing: no way back starts
    // The new tilt has had its full 6 frames and stands at -2 degrees, which reads as 358 because
    // the angles are reported from 0 up to 360.
    Step(6);
    EXPECT_NEAR(EulerFromQuaternion(body.localRotation()).x, 358, 1e-3);

    // Kill everything from inside one tween's update, while later ones wait in the list.
    Probe a, b;
    int made = 0;
    // KillAll takes the calling tween as well as the later one, so the list changes while it is
    // being walked. The later tween must be skipped in this same frame, which its value of 0
    // shows.
    a.To(1, 1).OnUpdate([&] {
        Tweens::KillAll();
        Tweens::DelayedCall(0, [&] { ++made; });
    });
    b.To(1, 1);
    Step(3);
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(made, 1) << "the call made after the kill survives it";
}

TEST_F(TweenTest, QuaternionsAndEulerTargetsRotateTheShortWay) {
    Node& node = CreateNode();
    node.setLocalEulerAngles({0, 350, 0});
    NodeTweens::LocalRotate(node, glm::vec3(0, 10, 0), 1).SetEase(Ease::Linear);
    Step(30);
    const glm::vec3 e = EulerFromQuaternion(node.localRotation());
    // The short way from 350 to 10 is 20 degrees, so halfway is 0. Rounding may land on either
    // side, just above 0 or just below 360, and both are accepted.
    EXPECT_TRUE(e.y < 0.01f || e.y > 359.99f) << e.y << ": through 0, not through 180";
    Step(30);
    EXPECT_NEAR(EulerFromQuaternion(node.localRotation()).y, 10, 1e-3);

    glm::vec3 v(0);
    Color c(1, 0, 0, 0);
    Tweens::To<glm::vec3>([&] { return v; }, [&](glm::vec3 x) { v = x; }, {2, 4, 6}, 1).SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color(0, 0, 1, 1), 1).SetEase(Ease::Linear);
    // Halfway, each component is blended on its own: y goes from 0 to 4 and stands at 2, while red
    // falls from 1 and alpha rises from 0 to meet at 0.5.
    Step(30);
    EXPECT_NEAR(v.y, 2, 1e-4);
    EXPECT_NEAR(c.r, 0.5f, 1e-4);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
}

TEST_F(TweenTest, PauseCompleteAndRestartOfAKeptTween) {
    Probe p;
    Tween t = p.To(1, 1).SetAutoKill(false);
    Step(30);
    t.Pause();
    // The paused frames would have finished the tween, so the unchanged 0.5 shows that they do not
    // count.
    Step(30);
    EXPECT_NEAR(p.value, 0.5f, 1e-4);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    t.Complete();
    EXPECT_EQ(p.value, 1);
    EXPECT_EQ(p.completes, 1);
    EXPECT_TRUE(t.IsActive()) << "kept: auto-kill is off";
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    // Restart rewinds at once, before the next frame. The run after it takes the full 60 frames
    // and calls OnComplete a second time.
    EXPECT_EQ(p.value, 0) << "back to the start value captured the first time";
    Step(60);
    EXPECT_EQ(p.completes, 2);
}

TEST_F(TweenTest, PunchAndShakeSwingAndComeToRestAtTheStart) {
    Node& node = CreateNode();
    node.setLocalPosition({1, 2, 3});
    node.setLocalScale(glm::vec3(2));
    NodeTweens::PunchScale(node, glm::vec3(0.2f), 0.5f, 10, 1);
    NodeTweens::ShakePosition(node, 1, glm::vec3(1, 0, 0), 10, 90, true);
    float largestScale = 0, largestShake = 0;
    int crossings = 0;
    float previous = 0;
    // The shake lasts 60 frames and the punch 30. The loop stops one frame short so that the last
    // step can be checked on its own, for an exact return to the start.
    for (int i = 0; i < 59; ++i) {
        Step();
        largestScale = std::max(largestScale, std::abs(node.localScale().x - 2));
        const float dx = node.localPosition().x - 1;
        largestShake = std::max(largestShake, std::abs(dx));
        // A negative product means that the offset changed sign between two frames. A frame
        // exactly at rest gives 0 and is not counted.
        if (previous * dx < 0) ++crossings;
        previous = dx;
        EXPECT_EQ(node.localPosition().y, 2) << "an axis without strength stays still";
        // The strength is 1, so the offset from the start may not exceed it; the small excess
        // allows for rounding.
        EXPECT_LE(std::abs(dx), 1.0001f);
    }
    Step();
    EXPECT_GT(largestScale, 0.1f);
    EXPECT_LE(largestScale, 0.2001f);
    EXPECT_GT(largestShake, 0.2f);
    EXPECT_GE(crossings, 3) << "a shake swings back and forth";
    EXPECT_EQ(node.localScale(), glm::vec3(2));
    EXPECT_EQ(node.localPosition(), glm::vec3(1, 2, 3));

    // Rotation shake about one axis only, as the hand widget wiggles.
    Node& hand = CreateNode();
    NodeTweens::ShakeRotation(hand, 0.5f, glm::vec3(0, 0, 30), 4, 90, true);
    // Frame 10 lies within the 30 frames of the shake, where rotation may show about z only. After
    // 20 more frames, w = 1 means no rotation is left.
    Step(10);
    const glm::vec3 e = EulerFromQuaternion(hand.localRotation());
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 0, 1e-3);
    Step(20);
    EXPECT_NEAR(hand.localRotation().w, 1, 1e-6);
}

TEST_F(TweenTest, ShakesAreDeterministicForASeed) {
    auto run = [&](std::uint64_t seed) {
        // Seeding comes before the shake is made, so the result is fixed whether the shake draws
        // its random numbers at creation or while it runs.
        Random::InitState(seed);
        Node& n = CreateNode();
        NodeTweens::ShakePosition(n, 1, 1.0f);
        std::vector<float> xs;
        for (int i = 0; i < 30; ++i) {
            Step();
            xs.push_back(n.localPosition().x);
        }
        // The shake is only halfway after 30 frames. Without the kill it would run on into the
        // next run, which has to start with nothing else active.
        Tweens::KillAll();
        return xs;
    };
    // Floats are compared exactly. The two runs use different nodes and begin at different frames,
    // so a shake may depend on neither, only on its seed.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
