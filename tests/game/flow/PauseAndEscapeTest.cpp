// Escape, the pause panel and the settings panel over the flow fixture: Escape steps
// back from what is on top, never leaves a level behind the menu, and does nothing
// while a won or lost level's end screens are pending or shown.
#include <gtest/gtest.h>

#include <memory>

#include "game/economy/SaveService.h"
#include "game/flow/EscapeKey.h"
#include "game/flow/PausePanel.h"
#include "game/flow/SettingsPanel.h"
#include "game/shader/ShaderFeatureManager.h"
#include "game/services/HapticService.h"
#include "game/vehicles/TrafficController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Application.h"
#include "platform/services/CountingHaptics.h"
#include "platform/services/Services.h"
#include "support/FlowFixture.h"
#include "support/SkinFixture.h"

namespace {

using Action = EscapeKey::Action;

// Connects a pause panel, a settings panel, a skins screen and an EscapeKey to the fixture's flow.
// Most tests call Press() directly and check the Action it returns, which names the one thing that
// press did.
class PauseAndEscapeTest : public testing_support::FlowFixture {
protected:
    PauseAndEscapeTest() {
        skins = &testing_support::MakeSkinScreen(*scene, *holder, {0, 4});
        flow->customizationManager = skins;
        skins->SetActive(false);  // closed, as the game starts
        platform::Node& panels = CreateNode("Panels", holder);
        // Kept inactive while components are added and their fields are filled, so that they start
        // with every button and text in place.
        panels.SetActive(false);
        pause = &panels.AddComponent<PausePanel>();
        pause->flow = flow;
        pause->panel = &CreateNode("PausePanel", &panels);
        pause->resumeButton = &Button("Resume", panels);
        pause->restartButton = &Button("Restart", panels);
        pause->menuButton = &Button("Menu", panels);
        settings = &panels.AddComponent<SettingsPanel>();
        settings->panel = &CreateNode("SettingsPanel", &panels);
        settings->openButton = &Button("Settings", panels);
        settings->closeButton = &Button("Back", panels);
        settings->soundButton = &Button("Sound", panels);
        settings->soundText = &CreateNode("SoundText", &panels).AddComponent<platform::Text>();
        settings->hapticsButton = &Button("Haptics", panels);
        settings->hapticsText = &CreateNode("HapticsText", &panels).AddComponent<platform::Text>();
        settings->qualityButton = &Button("Quality", panels);
        settings->qualityText = &CreateNode("QualityText", &panels).AddComponent<platform::Text>();
        settings->quitButton = &Button("Quit", panels);
        escape = &panels.AddComponent<EscapeKey>();
        escape->flow = flow;
        escape->pausePanel = pause;
        escape->settingsPanel = settings;
        escape->customizationManager = skins;
        // Switches on the finished tree; a component added after this point would start with empty
        // fields.
        panels.SetActive(true);
    }

    // Gives each button its own node, so a test can click or hide one without affecting the
    // others.
    platform::Button& Button(const char* name, platform::Node& parent) {
        return CreateNode(name, &parent).AddComponent<platform::Button>();
    }
    bool Paused() const { return pause->IsOpen(); }

    CustomizationManager* skins = nullptr;
    PausePanel* pause = nullptr;
    SettingsPanel* settings = nullptr;
    EscapeKey* escape = nullptr;
};

TEST_F(PauseAndEscapeTest, EscapeInALevelPausesItAndAgainResumesIt) {
    Play(0);
    flow->UseMove();
    flow->UseMove();
    flow->UseMove();  // the last move arms the 5 s out-of-moves check (real time)
    // One pass through the real input path, to show that a key press reaches EscapeKey. The other
    // presses here call the handler directly.
    auto script = std::make_shared<platform::ScriptedInput>();
    script->PressKeyAtFrame(1, platform::Key::Escape);
    platform::Input::SetSource(script);
    Step(2);
    ASSERT_TRUE(Paused()) << "the key reaches the handler";
    EXPECT_TRUE(flow->GameScreen->activeSelf());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    EXPECT_TRUE(TrafficController::IsInputsBlocked);
    // 8 s is longer than the 5 s check. That check runs on real time, so a time scale of 0 would
    // not hold it back and the pause has to do so itself.
    StepSeconds(8);
    EXPECT_FALSE(UIManager::IsLevelEnded) << "the out-of-moves check waits while paused";
    EXPECT_FALSE(flow->LoseScreen->activeSelf());

    EXPECT_EQ(escape->Press(), Action::Resumed);
    EXPECT_FALSE(Paused());
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(TrafficController::IsInputsBlocked);
    // Long enough for the 5 s check to finish and for the lose screen's own delay after it.
    StepSeconds(6.5);
    EXPECT_TRUE(flow->LoseScreen->activeSelf()) << "the check runs on after the pause";
}

TEST_F(PauseAndEscapeTest, ThePanelsButtonsResumeRestartOrLeaveForTheMenuWithNoLevelRunning) {
    Play(1);
    // Takes one of three moves, so that resuming (still 2) and restarting (back to 3) can be told
    // apart.
    flow->UseMove();
    ASSERT_EQ(escape->Press(), Action::Paused);
    pause->resumeButton->Click();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(flow->MoveCount, 2) << "resume keeps the level as it was";

    ASSERT_EQ(escape->Press(), Action::Paused);
    pause->restartButton->Click();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(flow->MoveCount, 3) << "restart starts the level again";
    EXPECT_EQ(UIManager::CurrentLevel, 1);
    // Restarting has to lift the input block that pausing set, or the new level could not be
    // played.
    EXPECT_FALSE(TrafficController::IsInputsBlocked);

    // The menu button is also the flow's, which opens the menu; both run from one click.
    flow->menu = pause->menuButton;
    // Run again by hand so that the flow hooks its own handler to the button it has just been
    // given.
    flow->Awake();
    ASSERT_EQ(escape->Press(), Action::Paused);
    pause->menuButton->Click();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(flow->IsMenuActive());
    EXPECT_TRUE(TrafficController::IsInputsBlocked) << "taps stay blocked on the menu";
    // Time runs again although taps stay blocked: leaving for the menu undoes the pause only in
    // part.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    EXPECT_EQ(flow->levelContent.get(), nullptr);
    EXPECT_EQ(catalogue->currentLevel.get(), nullptr) << "the level left is gone, not running behind the menu";
    EXPECT_EQ(escape->Press(), Action::None) << "Escape on the menu does nothing";

    // A level held still by something else (a tutorial's freeze) stays so on resume,
    // but leaving it lets time run on the menu.
    flow->OnPlay(0);
    // Set before pausing, so the pause panel finds a scale of 0 and must remember it instead of
    // assuming 1.
    platform::Time::setTimeScale(0);
    ASSERT_EQ(escape->Press(), Action::Paused);
    pause->resumeButton->Click();
    // Resume puts back the scale found when pausing, here 0.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 0);
    ASSERT_EQ(escape->Press(), Action::Paused);
    pause->menuButton->Click();
    // Leaving sets the scale to 1 and ignores the remembered 0, since nothing on the menu would
    // end the freeze.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
    platform::Time::setTimeScale(0);
    flow->OnPlay(0);
    ASSERT_EQ(escape->Press(), Action::Paused);
    pause->restartButton->Click();
    // Restart treats a frozen level as leaving does and ends at 1, so the new try does not begin
    // held still.
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
}

TEST_F(PauseAndEscapeTest, EscapeDoesNothingFromTheEndOfALevelUntilItsEndScreenIsLeft) {
    // One moment after the end of a level. Win and loss are each tried before their end screen
    // appears (0.5 s) and once it is up (4.5 s and 1.5 s).
    struct Case {
        const char* name;
        bool win;
        double after;  // seconds after the end
        bool collect;  // the gold was collected at that time
    };
    for (const Case& c : {Case{"win pending", true, 0.5, false}, Case{"win screen", true, 4.5, false},
                          Case{"gold collection", true, 4.5, true}, Case{"lose pending", false, 0.5, false},
                          Case{"lose screen", false, 1.5, false}}) {
        SCOPED_TRACE(c.name);
        Play(0);
        c.win ? flow->Win() : flow->Lose();
        StepSeconds(c.after);
        if (c.collect) {
            // The collect button can be clicked only once the win screen is up, so this case uses
            // the 4.5 s wait.
            ASSERT_TRUE(flow->get->Click());
        }
        // Not even the pause panel may open: pausing now would interfere with the end screens that
        // are still due.
        EXPECT_EQ(escape->Press(), Action::None);
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(flow->IsMenuActive());
        // Gives whatever was pending time to finish: the win screen appears within 0.5 + 3 = 3.5
        // s, and a collected win has moved on to the next level.
        StepSeconds(3);
        if (c.win) {
            // The win screen or its continue still run their course, into the next level.
            if (c.collect) {
                EXPECT_EQ(UIManager::CurrentLevel, 1);
                EXPECT_FALSE(UIManager::IsLevelEnded);
            } else {
                EXPECT_TRUE(flow->WinScreen->activeSelf());
            }
        } else {
            EXPECT_TRUE(flow->LoseScreen->activeSelf());
            // Leaves the lost level, so that the next round does not begin with it still ended.
            flow->LoseRaplay();
        }
        flow->WinScreen->SetActive(false);
        // A win moves the stored progress on; removing the entry lets each case start from the
        // same state.
        SaveService::Delete(std::string(UIManager::savePrefix) + ".LastReachedLevel");
    }
}

TEST_F(PauseAndEscapeTest, EscapeClosesTheSkinsScreenAndTheSettingsPanelFirst) {
    Step();
    // The skins screen is opened before the settings panel yet closes first, so the order is fixed
    // by EscapeKey and does not follow the order of opening.
    skins->SetActive(true);
    settings->Open();
    EXPECT_EQ(escape->Press(), Action::ClosedSkins);
    EXPECT_FALSE(skins->parent->activeSelf());
    EXPECT_EQ(escape->Press(), Action::ClosedSettings);
    EXPECT_FALSE(settings->IsOpen());
    // With both closed only the menu is left, and a further press has nothing to step back from.
    EXPECT_EQ(escape->Press(), Action::None);
    EXPECT_TRUE(flow->IsMenuActive());
}

TEST_F(PauseAndEscapeTest, SettingsSwitchesAreStoredAndSilenceSoundAndHaptics) {
    // Takes the place of the haptics backend and counts the requests that reach it.
    auto haptics = std::make_shared<platform::CountingHaptics>();
    platform::Services::SetHaptics(haptics);
    Step();
    settings->openButton->Click();
    ASSERT_TRUE(settings->IsOpen());
    EXPECT_EQ(settings->soundText->text, "SOUND: ON");
    EXPECT_EQ(settings->hapticsText->text, "HAPTICS: ON");
    EXPECT_FALSE(settings->quitButton->node().activeSelf()) << "no quit where the run cannot end at will";

    settings->soundButton->Click();
    settings->hapticsButton->Click();
    EXPECT_EQ(settings->soundText->text, "SOUND: OFF");
    EXPECT_EQ(settings->hapticsText->text, "HAPTICS: OFF");
    EXPECT_FLOAT_EQ(platform::Audio::masterVolume(), 0);
    HapticService::GenerateHaptic(platform::HapticPreset::HeavyImpact);
    // The request stops inside HapticService; the backend is never called while the switch is off.
    EXPECT_EQ(haptics->total(), 0);
    // Read with a default of true, so false can come only from a stored entry.
    EXPECT_FALSE(SaveService::Get<bool>("settings.Sound", true));
    EXPECT_FALSE(SaveService::Get<bool>("settings.Haptics", true));

    // A new run reads them back before anything plays.
    platform::Audio::SetMasterVolume(1);
    // Sound and haptics are both put back to on in memory, so the off state seen after ApplyStored
    // must come from the store. ApplyStored is static and needs no open panel.
    HapticService::enabled = true;
    SettingsPanel::ApplyStored();
    EXPECT_FLOAT_EQ(platform::Audio::masterVolume(), 0);
    EXPECT_FALSE(HapticService::enabled);

    settings->hapticsButton->Click();
    HapticService::GenerateHaptic(platform::HapticPreset::HeavyImpact);
    // One in total: the request made while switched off was dropped, not held for later.
    EXPECT_EQ(haptics->total(), 1);
    settings->closeButton->Click();
    EXPECT_FALSE(settings->IsOpen());
}

// Car paint as the content build leaves it: specular with a reflection.
std::unique_ptr<platform::Material> Paint() {
    // Ownership goes to the caller. The properties are set before the feature manager runs,
    // because it works out the keywords from them.
    auto paint = std::make_unique<platform::Material>(UniversalShaderUtility::ShaderName);
    paint->SetInt("_LightMode", 3);
    paint->SetInt("_FeatureMask", 9);
    paint->SetInt("_ReflMode", 1);
    paint->setColor({0.8f, 0.1f, 0.1f, 1});
    paint->SetInt("_LodLimit", 250);
    UniversalShaderUtility::FeatureManager().UpdateMaterialInstance(paint.get());
    UniversalShaderUtility::FeatureManager().SetAllKeywords(paint.get());
    return paint;
}

TEST_F(PauseAndEscapeTest, TheQualitySwitchIsStoredAndSetsUpTheDrawnMaterialsAtOnce) {
    // Owned by the test: the renderer receives only a raw pointer, so the material must stay alive
    // while the quality switch goes over what is drawn.
    const std::unique_ptr<platform::Material> paint = Paint();
    // The starting state; without it, finding the keyword gone later would prove nothing.
    ASSERT_TRUE(paint->IsKeywordEnabled("LIGHTING_BLINNPHONG"));
    CreateNode("Car").AddComponent<platform::MeshRenderer>().setSharedMaterial(paint.get());
    Step();
    settings->Open();
    EXPECT_EQ(settings->qualityText->text, "QUALITY: HIGH");

    // No step follows in this test, so every keyword change seen below was made by the click
    // itself.
    settings->qualityButton->Click();
    EXPECT_EQ(settings->qualityText->text, "QUALITY: LOW");
    EXPECT_EQ(SaveService::Get<std::string>("settings.Quality", ""), "low");
    EXPECT_TRUE(paint->IsKeywordEnabled("LIGHTING_LAMBERT")) << "set up again before the next frame is drawn";
    EXPECT_FALSE(paint->IsKeywordEnabled("LIGHTING_BLINNPHONG"));
    EXPECT_FALSE(paint->IsKeywordEnabled("USE_SKYBOX"));

    // A new run reads it back.
    MaterialQuality::Reset();
    // Comes after the level in memory was reset, so the Low checked next can come only from the
    // stored text.
    SettingsPanel::ApplyStored();
    EXPECT_EQ(MaterialQuality::current(), MaterialQuality::Level::Low);

    settings->qualityButton->Click();
    EXPECT_EQ(settings->qualityText->text, "QUALITY: HIGH");
    EXPECT_EQ(SaveService::Get<std::string>("settings.Quality", ""), "high");
    // Switching back brings the keywords back, so the low setting must leave intact the properties
    // they are worked out from.
    EXPECT_TRUE(paint->IsKeywordEnabled("LIGHTING_BLINNPHONG"));
    EXPECT_TRUE(paint->IsKeywordEnabled("USE_SKYBOX"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PauseAndEscapeTest, TheRunsQualityHoldsOverTheStoredOneUntilThePlayerSwitches) {
    SaveService::Set<std::string>("settings.Quality", "low");
    // An optional choice for this run. While it holds a value, it wins over the stored one.
    SettingsPanel::qualityForRun = MaterialQuality::Level::High;
    SettingsPanel::ApplyStored();
    EXPECT_EQ(MaterialQuality::current(), MaterialQuality::Level::High);
    settings->Open();
    EXPECT_EQ(settings->qualityText->text, "QUALITY: HIGH") << "the switch shows the quality in use";
    EXPECT_EQ(SaveService::Get<std::string>("settings.Quality", ""), "low") << "the run's choice is not stored";

    // The switch turns from the quality in use, High, and not from the stored low, so the first
    // click gives Low and the second High.
    settings->qualityButton->Click();
    EXPECT_EQ(MaterialQuality::current(), MaterialQuality::Level::Low);
    // The optional is now empty, so from here on the stored choice decides.
    EXPECT_FALSE(SettingsPanel::qualityForRun) << "the player has chosen";
    settings->qualityButton->Click();
    EXPECT_EQ(SaveService::Get<std::string>("settings.Quality", ""), "high");

    // Nothing readable stored: the run's default, with a word in the log.
    SaveService::Set<std::string>("settings.Quality", "ultra");
    // Differs from the High that was in use just before, so the result below shows that the
    // default was really taken.
    SettingsPanel::defaultQuality = MaterialQuality::Level::Low;
    EXPECT_EQ(SettingsPanel::QualityInUse(), MaterialQuality::Level::Low);
    EXPECT_TRUE(log.Contains("unknown quality 'ultra'"));
    SaveService::Delete("settings.Quality");
    // A missing entry falls back to the same default as an unreadable one.
    EXPECT_EQ(SettingsPanel::QualityInUse(), MaterialQuality::Level::Low);
}

TEST_F(PauseAndEscapeTest, QuitIsOfferedAndTakenOnlyWhereTheRunCanEnd) {
    // Quitting is not allowed yet, so this request is ignored and is not remembered either: the
    // flag is still false afterwards.
    platform::Application::Quit();
    EXPECT_FALSE(platform::Application::quitRequested());
    // Allowed before the settings panel opens, so that the quit button is already visible when the
    // panel is shown.
    platform::Application::setCanQuit(true);
    Step();
    settings->Open();
    ASSERT_TRUE(settings->quitButton->node().activeSelf());
    settings->quitButton->Click();
    EXPECT_TRUE(platform::Application::quitRequested());
}

}  // namespace
