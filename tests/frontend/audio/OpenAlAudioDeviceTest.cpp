// The OpenAL device on OpenAL Soft's null output (no sound card needed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "frontend/audio/OpenAlAudioDevice.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/SilentAudioDevice.h"
#include "support/SceneFixture.h"

namespace {

// Opens a real device for each test, without sound hardware, and keeps one half-second tone as the
// clip that most tests play.
class OpenAlDevice : public testing_support::SceneFixture {
protected:
    OpenAlDevice() {
        // Has to come before the device is opened, because the library reads its driver list only
        // once per process.
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        device = frontend::OpenAlAudioDevice::Open(error);
        // An ASSERT cannot be used in a constructor, so the failure is recorded here and each test
        // starts by asserting that the device exists.
        if (!device) ADD_FAILURE() << "OpenAL's null device did not open: " << error;
        clip = platform::AudioSynth().Tone(platform::Waveform::Sine, 440, 440, 0, 0.5f, 0.5f).Build("beep");
    }
    std::shared_ptr<frontend::OpenAlAudioDevice> device;
    std::unique_ptr<platform::AudioClip> clip;
};

TEST_F(OpenAlDevice, VoicePlaysUntilStoppedAndFreesItsSource) {
    ASSERT_TRUE(device);
    const platform::VoiceId a = device->Play(*clip, {});
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(device->IsPlaying(a));
    const platform::VoiceId b = device->Play(*clip, {0.5f, 1.5f, true}, 0.25);
    EXPECT_NE(a, b);
    // The voice starts at 0.25 seconds; the slightly lower bound allows for rounding to whole
    // samples.
    EXPECT_GE(device->Position(b), 0.24);
    device->Stop(a);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_EQ(device->Position(a), 0.0);
    EXPECT_TRUE(device->IsPlaying(b));
    device->Stop(a);  // again: ignored
    device->Stop(9999);
    // Two voices were started and one was stopped. Stopping it again, or stopping an id that was
    // not handed out, must not lower the count further.
    EXPECT_EQ(device->voiceCount(), 1u);
}

TEST_F(OpenAlDevice, ShortClipEndsByItselfAndALoopDoesNot) {
    ASSERT_TRUE(device);
    auto blip = platform::AudioSynth().Tone(platform::Waveform::Square, 880, 880, 0, 0.05f, 0.3f).Build("blip");
    const platform::VoiceId once = device->Play(*blip, {});
    const platform::VoiceId loop = device->Play(*blip, {1, 1, true});
    // Six times the clip's 0.05 seconds, so the single voice has ended and the loop has gone round
    // several times.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(device->IsPlaying(once));
    EXPECT_TRUE(device->IsPlaying(loop));
    // The position is measured within the clip, not since the start: after 0.3 seconds it must
    // still be under 0.051.
    EXPECT_LT(device->Position(loop), 0.05 + 1e-3);
}

TEST_F(OpenAlDevice, VoiceOfADestroyedClipEnds) {
    ASSERT_TRUE(device);
    // Looping, so the voice cannot end by itself and only the loss of its clip can explain the
    // result.
    const platform::VoiceId v = device->Play(*clip, {1, 1, true});
    clip.reset();
    EXPECT_FALSE(device->IsPlaying(v));
    auto other = platform::AudioSynth().Tone(platform::Waveform::Sine, 220, 220, 0, 0.5f, 0.5f).Build("other");
    EXPECT_NE(device->Play(*other, {}), 0u) << "the freed source and buffer are reused safely";
}

TEST_F(OpenAlDevice, ZeroPitchHoldsTheVoiceWhereItIs) {
    ASSERT_TRUE(device);
    const platform::VoiceId v = device->Play(*clip, {1, 0, false}, 0.2);
    // At normal pitch the voice would move from 0.2 to about 0.3 in this time, far outside the
    // tolerance of 0.01.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(device->IsPlaying(v));
    EXPECT_NEAR(device->Position(v), 0.2, 0.01);
    device->Update(v, {1, 1, false});
    device->Seek(v, 0.4);
    // The voice is moving again at pitch 1, so the tolerance is wider than before.
    EXPECT_NEAR(device->Position(v), 0.4, 0.05);
    device->Seek(v, 5.0);  // past the end of a clip that does not loop
    EXPECT_FALSE(device->IsPlaying(v));
}

TEST_F(OpenAlDevice, AudioSourcePlaysOnTheInstalledDevice) {
    ASSERT_TRUE(device);
    platform::Audio::SetDevice(device);
    auto& source = CreateNode("Engine").AddComponent<platform::AudioSource>();
    // Switched off so that the explicit Play() below is what starts the sound.
    source.playOnAwake = false;
    source.clip = clip.get();
    source.loop = true;
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device->voiceCount(), 0u);
}

TEST(OpenAlInstall, WithoutAnyOutputTheSilentDeviceStaysAndNoErrorIsLogged) {
    // The installed device is shared by the whole process, so the statics are reset before the
    // test and again after it.
    platform::Statics::ResetAll();
    platform::LogCapture log;
    // OpenAL reads its drivers once per process, so a device that does not exist stands in for none.
    EXPECT_FALSE(frontend::OpenAlAudioDevice::Install("no such sound card"));
    EXPECT_NE(dynamic_cast<platform::SilentAudioDevice*>(&platform::Audio::device()), nullptr);
    EXPECT_TRUE(log.Errors().empty());
    platform::Statics::ResetAll();
}

}  // namespace
