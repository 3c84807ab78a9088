/*
 * Plays crashes at chosen world points, speeds and wreck flags, steps the frames and reads back
 * the labels, particles, camera shake and presentation pace. A label starts where the main camera
 * projects the crash and flies to the counter on the canvas, so the fixture has to supply both
 * ends of that path. The pace and the reduced-motion setting are reached through static calls
 * rather than through the fixture's objects, so the tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/CrashEffects.h"
#include "game/flow/SettingsPanel.h"
#include "platform/core/PresentationPace.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

using platform::PresentationPace;

/// A camera over the origin, three "+1" labels, a counter and the three emitters.
class CrashEffectsTest : public testing_support::SceneFixture {
protected:
    CrashEffectsTest() {
        // A fixed size keeps the pixel positions meaningful: the counter at 900, 1700 lies inside
        // a 1080 by 1920 screen.
        platform::Screen::SetSize(1080, 1920);
        platform::Node& eye = CreateNode("Camera");
        eye.setPosition({0, 60, -30});
        // Aimed only after the position is set, because the direction to the origin depends on
        // where the camera stands.
        eye.LookAt({0, 0, 0});
        eye.AddComponent<platform::Camera>().isMain = true;
        shake = &eye.AddComponent<platform::CameraShake>();
        platform::Node& canvas = CreateNode("Canvas");
        canvas.AddComponent<platform::Canvas>();
        platform::Node& counterNode = CreateNode("Crashes", &canvas);
        counter = &platform::RectTransform::Of(counterNode);
        counter->setPosition({900, 1700, 0});
        platform::Node& holder = CreateNode("CrashEffects");
        // Made inactive and filled in, as the scene file is read, then woken.
        holder.SetActive(false);
        effects = &holder.AddComponent<CrashEffects>();
        for (auto* emitter : {&effects->debris, &effects->sparks, &effects->smoke})
            emitter->Reset(&CreateNode("Emitter", &holder).AddComponent<platform::ParticleEmitter>());
        for (int i = 0; i < 3; ++i) {
            platform::Node& label = CreateNode("CrashPopup", &canvas);
            platform::RectTransform::Of(label);
            effects->popups.emplace_back(&label.AddComponent<platform::Text>());
        }
        effects->crashCounter.Reset(counter);
        holder.SetActive(true);
        Step();
    }

    platform::CameraShake* shake = nullptr;
    platform::RectTransform* counter = nullptr;
    CrashEffects* effects = nullptr;
};

TEST_F(CrashEffectsTest, EveryCrashSendsItsOwnPlusOneToTheCounterWhichJumpsWhenItLands) {
    EXPECT_EQ(effects->popupsShowing(), 0) << "hidden until a crash";
    effects->Play({0, 1.5f, 0}, 10, false);
    // The same projection the label should start from, computed here independently of the effects.
    const glm::vec3 crash = platform::Camera::main()->WorldToScreenPoint({0, 1.5f, 0});
    Step();
    EXPECT_EQ(effects->popupsShowing(), 1);
    const glm::vec3 shown = effects->popups[0]->node().position();
    EXPECT_NEAR(shown.x, crash.x, 1) << "over the crash";
    // The label may sit or drift above the crash point, but by less than 200 pixels this early.
    EXPECT_GT(shown.y, crash.y);
    EXPECT_LT(shown.y, crash.y + 200);
    EXPECT_FALSE(effects->debris->particles().empty());
    EXPECT_FALSE(effects->sparks->particles().empty());
    EXPECT_FALSE(effects->smoke->particles().empty());

    // Three at once, then a fourth: the one flying longest is taken again.
    effects->Play({5, 1.5f, 0}, 10, false);
    effects->Play({-5, 1.5f, 0}, 10, false);
    effects->Play({0, 1.5f, 5}, 10, false);
    Step();
    EXPECT_EQ(effects->popupsShowing(), 3);

    const float flight = effects->popupHoldSeconds + effects->popupFlySeconds;
    // After the fourth crash took over the oldest label, all three flights began in the same
    // frame. This stops just short of their end, where a label must be within 40 pixels of the
    // counter; 0.1 s later the end has passed and none may remain.
    StepSeconds(flight - 0.05);
    const glm::vec3 arriving = effects->popups[1]->node().position();
    EXPECT_NEAR(arriving.x, 900, 40) << "at the counter";
    EXPECT_NEAR(arriving.y, 1700, 40);
    StepSeconds(0.1);
    EXPECT_EQ(effects->popupsShowing(), 0);
    float biggest = 0;
    // The exact frame of the peak is not assumed: the scale is sampled before each of six steps
    // and the largest is kept.
    for (int frame = 0; frame < 6; ++frame, Step()) biggest = std::max(biggest, counter->node().localScale().x);
    EXPECT_GT(biggest, 1.2f) << "the counter jumps";
    StepSeconds(effects->counterPunchSeconds);
    // The scale must return to exactly 1, or repeated crashes would leave the counter larger and
    // larger.
    EXPECT_FLOAT_EQ(counter->node().localScale().x, 1.0f);
}

TEST_F(CrashEffectsTest, AChainCrashSlowsThePictureAndReducedMotionLeavesShakeAndSlowMotionOut) {
    struct Case {
        bool reduceMotion;
        const char* why;
    };
    for (const Case c : {Case{false, "motion as it comes"}, Case{true, "reduced motion"}}) {
        SCOPED_TRACE(c.why);
        // Clears what the previous round left behind: a slowed picture, remaining shake and, by
        // waiting out chainWindow, a recent crash that would turn the next one into a chain.
        PresentationPace::Reset();
        shake->Stop();
        SettingsPanel::SetReduceMotion(c.reduceMotion);
        StepSeconds(effects->chainWindow + 0.1);

        effects->Play({0, 1.5f, 0}, 20, false);
        EXPECT_FALSE(effects->lastWasChain()) << "the first crash in a while";
        EXPECT_FALSE(PresentationPace::slowed());
        EXPECT_EQ(shake->trauma() > 0, !c.reduceMotion);
        // No frame is stepped since the first crash, so this one falls inside chainWindow.
        effects->Play({0, 1.5f, 0}, 20, false);
        EXPECT_TRUE(effects->lastWasChain()) << "one crash set off another";
        EXPECT_EQ(PresentationPace::slowed(), !c.reduceMotion);
        EXPECT_FALSE(effects->debris->particles().empty()) << "particles are no motion of the view";

        PresentationPace::Reset();
        StepSeconds(effects->chainWindow + 0.1);
        // The window has run out again, so only the wreck flag can make this crash count as a
        // chain.
        effects->Play({0, 1.5f, 0}, 5, true);
        EXPECT_TRUE(effects->lastWasChain()) << "a crash into a wreck";
    }
    EXPECT_TRUE(SettingsPanel::ReduceMotionOn()) << "kept in the save store";
    // Switched back off so that the stored setting does not carry over to anything that runs later
    // on the same store.
    SettingsPanel::SetReduceMotion(false);
}

TEST_F(CrashEffectsTest, AHarderCrashShakesHarderAndThrowsMore) {
    SettingsPanel::SetReduceMotion(false);
    effects->Play({0, 1.5f, 0}, 2, false);
    const float soft = shake->trauma();
    const std::size_t softSparks = effects->sparks->particles().size();
    // Shake and sparks are emptied so that the hard crash is measured from zero and not on top of
    // the soft one.
    shake->Stop();
    effects->sparks->Clear();
    effects->Play({0, 1.5f, 0}, effects->fullImpactSpeed * 2, false);
    EXPECT_GT(shake->trauma(), soft);
    EXPECT_FLOAT_EQ(shake->trauma(), effects->fullShake) << "capped at full strength";
    EXPECT_GT(effects->sparks->particles().size(), softSparks);
}

}  // namespace
