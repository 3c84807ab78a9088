// The music over the flow fixture: the menu's loop on the menu, each environment's in
// its levels, and the settings' music switch, which stops it at once and is kept.
#include <gtest/gtest.h>

#include <memory>

#include "game/economy/SaveService.h"
#include "game/flow/LevelMusic.h"
#include "game/flow/SettingsPanel.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/SilentAudioDevice.h"
#include "support/FlowFixture.h"

namespace {

std::unique_ptr<platform::AudioClip> Loop(const char* name, float hz) {
    return platform::AudioSynth(8000).Tone(platform::Waveform::Sine, hz, hz, 0, 2, 0.3f).BuildLoop(name, 2);
}

class LevelMusicTest : public testing_support::FlowFixture {
protected:
    // Levels 1 and 3 in the first environment, level 2 in the second, level 4 in a
    // third that has no loop of its own.
    LevelMusicTest() : FlowFixture({{}, {}, {}, {}}) {
        platform::Audio::SetDevice(device);
        catalogue->envList.push_back(&CreateNode("Env2"));
        catalogue->envList.push_back(&CreateNode("Env3"));
        catalogue->LevelList[1].LevelContent->EnvironmentIndex = 1;
        catalogue->LevelList[3].LevelContent->EnvironmentIndex = 2;
        MakeMusic();
    }

    /// The music as a scene has it: its own looping source.
    void MakeMusic() {
        platform::Node& node = CreateNode("Music");
        node.SetActive(false);
        source = &node.AddComponent<platform::AudioSource>();
        source->playOnAwake = false;
        music = &node.AddComponent<LevelMusic>();
        music->audioSource.Reset(source);
        music->flow.Reset(flow);
        music->menuMusic.Reset(menu.get());
        music->environmentMusic = {city.get(), suburb.get()};
        node.SetActive(true);
    }

    const platform::AudioClip* Playing() const { return source->isPlaying() ? source->clip.get() : nullptr; }

    std::shared_ptr<platform::SilentAudioDevice> device = std::make_shared<platform::SilentAudioDevice>();
    std::unique_ptr<platform::AudioClip> menu = Loop("menu", 220), city = Loop("city", 330),
                                         suburb = Loop("suburb", 440);
    platform::AudioSource* source = nullptr;
    LevelMusic* music = nullptr;
};

TEST_F(LevelMusicTest, TheMenuAndEachEnvironmentPlayTheirOwnLoop) {
    Step();
    EXPECT_EQ(Playing(), menu.get());
    EXPECT_TRUE(source->loop);

    Play(0);
    EXPECT_EQ(Playing(), city.get());
    const int plays = device->playCount();
    flow->CreateGame(2);
    Step();
    EXPECT_EQ(Playing(), city.get());
    EXPECT_EQ(device->playCount(), plays) << "the same environment's loop runs on, not restarted";

    flow->CreateGame(1);
    Step();
    EXPECT_EQ(Playing(), suburb.get());
    flow->CreateGame(3);
    Step();
    EXPECT_EQ(Playing(), menu.get()) << "an environment without a loop has the menu's";
    flow->Menu();
    Step();
    EXPECT_EQ(Playing(), menu.get());
}

TEST_F(LevelMusicTest, TheMusicSwitchStopsItAtOnceAndStaysOffInTheNextRun) {
    Play(1);
    ASSERT_EQ(Playing(), suburb.get());
    EXPECT_TRUE(SettingsPanel::MusicOn()) << "on until the player says otherwise";

    SettingsPanel::SetMusicOn(false);
    EXPECT_EQ(Playing(), nullptr) << "at once, not at the next frame";
    EXPECT_FALSE(SaveService::Get<bool>("settings.Music", true));
    Step(30);
    EXPECT_EQ(Playing(), nullptr);

    // The next run: a new scene's music reads the store before it plays a note.
    platform::DestroyImmediate(&music->node());
    MakeMusic();
    Step(5);
    EXPECT_EQ(Playing(), nullptr);

    SettingsPanel::SetMusicOn(true);
    EXPECT_EQ(Playing(), suburb.get());
}

}  // namespace
