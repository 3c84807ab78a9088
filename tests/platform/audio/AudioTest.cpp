/*
 * Checks sound from file bytes to playback, with no audio hardware. WAV files are saved, loaded
 * and refused, synthesised clips are measured sample by sample, and sources play through a silent
 * device that keeps count of its voices as frames pass. The tests own their clips and hand sources
 * plain pointers, so a clip has to outlive its playback, except where the last test ends it early.
 * Faults are reported through the log, which is cleared wherever errors are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/audio/WavFile.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

using namespace platform;

namespace {

using AudioTest = testing_support::SceneFixture;

// At 1000 samples a second each sample lasts a millisecond, so Beep(0.5f) has 500 and play times
// are easy to follow.
std::unique_ptr<AudioClip> Beep(float seconds, int rate = 1000) {
    return AudioSynth(rate).Tone(Waveform::Sine, 100, 100, 0, seconds, 0.5f).Build("beep");
}

TEST_F(AudioTest, WavFilesRoundTripMonoAndStereo) {
    testing_support::TempDataFolder data;
    // Six values in two channels make three frames, and they include both ends of the 16-bit
    // range.
    const std::vector<std::int16_t> stereo = {0, -1, 32767, -32768, 1234, -4321};
    auto clips = std::vector<std::unique_ptr<AudioClip>>{};
    clips.push_back(AudioClip::FromInt16("stereo", 2, 22050, stereo));
    clips.push_back(AudioClip::FromInt16("mono", 1, 44100, {5, -5, 100}));
    for (auto& clip : clips) {
        SCOPED_TRACE(clip->name);
        // The file is named after the clip because Load takes the clip's name from the file's
        // name, as checked below.
        const auto file = data.path() / (clip->name + ".wav");
        ASSERT_TRUE(WavFile::Save(*clip, file));
        auto back = WavFile::Load(file);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->name, clip->name);
        EXPECT_EQ(back->channels(), clip->channels());
        EXPECT_EQ(back->frequency(), clip->frequency());
        EXPECT_EQ(back->samples(), clip->samples());
        EXPECT_EQ(back->int16Samples(), clip->int16Samples());
    }
    EXPECT_FLOAT_EQ(clips[0]->length(), 3.0f / 22050.0f);
    // Frame 1, channel 0 is the third value, 32767. Dividing by 32768 keeps it just under 1, while
    // -32768 becomes exactly -1.
    EXPECT_FLOAT_EQ(clips[0]->Sample(1, 0), 32767.0f / 32768.0f);

    // Synthesised float clips are written as 16-bit PCM.
    auto tone = AudioSynth(8000).Tone(Waveform::Square, 440, 440, 0, 0.1f, 0.25f, Envelope::Flat()).Build("tone");
    ASSERT_TRUE(WavFile::Save(*tone, data.path() / "tone.wav"));
    auto back = WavFile::Load(data.path() / "tone.wav");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->samples(), 800);
    // The tolerance is two 16-bit steps, 2 / 32768, for the rounding on the way to PCM.
    for (int i = 0; i < back->samples(); ++i) ASSERT_NEAR(back->Sample(i, 0), tone->Sample(i, 0), 1.0 / 16384);
    EXPECT_TRUE(log.Errors().empty());
}

/// A valid 16-bit mono WAV with `frames` samples, for damaging.
std::vector<std::uint8_t> Wav(int frames = 4) {
    // The cases below damage this header by byte position, so its layout must not shift; the
    // samples start at byte 44. The data size is written as a single byte, which limits `frames`
    // to 127. The RIFF size stays 0, and the undamaged file still loads.
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                   1,   0,   1,   0,   0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                                   'd', 'a', 't', 'a', static_cast<std::uint8_t>(frames * 2), 0, 0, 0};
    for (int i = 0; i < frames * 2; ++i) b.push_back(static_cast<std::uint8_t>(i));
    return b;
}

TEST_F(AudioTest, ABadWavIsRefusedWithOneErrorSayingWhy) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* says;
    };
    // Some sizes are worked out. Undamaged, the file has 44 + 8 = 52 bytes, so cutting 3 leaves
    // less data than the header promises. Half a frame is 6 bytes of data at 4 bytes a frame, in a
    // file of 44 + 6 = 50. Cutting at 36 ends it right after the fmt chunk, and cutting at 30 ends
    // it inside that chunk.
    const Case cases[] = {
        {"not RIFF", [](auto& b) { b[0] = 'X'; }, "not a WAV file"},
        {"empty", [](auto& b) { b.clear(); }, "not a WAV file"},
        {"8-bit", [](auto& b) { b[34] = 8; }, "8-bit samples"},
        {"float", [](auto& b) { b[20] = 3; b[34] = 32; }, "float samples"},
        {"compressed", [](auto& b) { b[20] = 2; }, "compression format 2"},
        {"three channels", [](auto& b) { b[22] = 3; b[32] = 6; }, "3 channels"},
        {"no rate", [](auto& b) { b[24] = b[25] = 0; }, "sample rate 0"},
        {"truncated data", [](auto& b) { b.resize(b.size() - 3); }, "file truncated"},
        {"half a frame", [](auto& b) { b[32] = 4; b[22] = 2; b[40] = 6; b.resize(50); }, "whole number of frames"},
        {"no data", [](auto& b) { b.resize(36); }, "no data chunk"},
        {"no fmt", [](auto& b) { b[12] = 'x'; }, "no fmt chunk"},
        {"random bytes", [](auto& b) { for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 97 + 13); }, "not a WAV file"},
        {"cut in the fmt chunk", [](auto& b) { b.resize(30); }, "runs past the end"},
        {"a chunk size past the end", [](auto& b) { b[16] = 0xF0; b[19] = 0x7F; }, "runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = Wav();
        c.damage(bytes);
        log.Clear();
        EXPECT_EQ(WavFile::Parse(bytes, "sounds/engine.wav"), nullptr);
        // Exactly one error, so a fault found early must end the parse before it sets off further
        // messages.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("sounds/engine.wav"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.says), std::string::npos) << log.Errors()[0];
    }
    log.Clear();
    // The undamaged bytes load, which shows that each refusal above came from its damage.
    auto good = WavFile::Parse(Wav(), "good.wav");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->samples(), 4);
    EXPECT_EQ(good->frequency(), 44100);
    EXPECT_EQ(WavFile::Load("no/such/file.wav"), nullptr);
    // The log was cleared before the good file, so this single error belongs to the missing one.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(AudioTest, SynthesisedTonesHaveTheirPitchLengthAndEnvelope) {
    auto clip = AudioSynth(8000).Tone(Waveform::Sine, 200, 200, 0, 0.5f, 0.8f).Build("hum");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_EQ(clip->channels(), 1);
    int crossings = 0;
    float peak = 0;
    for (int i = 1; i < clip->samples(); ++i) {
        // Adds 1 whenever two neighbouring samples differ in sign.
        crossings += (clip->Sample(i - 1, 0) < 0) != (clip->Sample(i, 0) < 0);
        peak = std::fmax(peak, std::fabs(clip->Sample(i, 0)));
    }
    EXPECT_NEAR(crossings, 200, 2) << "200 Hz for 0.5 s crosses zero twice per cycle";
    EXPECT_NEAR(peak, 0.8f, 0.01f);
    EXPECT_EQ(clip->Sample(0, 0), 0.0f);
    EXPECT_LT(std::fabs(clip->Sample(3999, 0)), 0.01f) << "the release fades the end";

    // A glide ends at its end pitch; noise is repeatable; parts mix at their start times.
    auto squeal = AudioSynth(8000).Tone(Waveform::Sawtooth, 1000, 2000, 0, 1.0f, 0.5f).Build("squeal");
    int lateCrossings = 0;
    // These samples cover the last 0.1 s, so dividing by 0.1 gives crossings per second. At two
    // per cycle, the tolerance of 150 allows 75 Hz either way.
    for (int i = 7201; i < 8000; ++i) lateCrossings += (squeal->Sample(i - 1, 0) < 0) != (squeal->Sample(i, 0) < 0);
    EXPECT_NEAR(lateCrossings / 0.1, 2 * 1930, 150) << "about 1.93 kHz in the last tenth of a second";
    auto a = AudioSynth(8000).Noise(0, 0.1f, 0.5f, 300).Build("a");
    auto b = AudioSynth(8000).Noise(0, 0.1f, 0.5f, 300).Build("b");
    // Two separate synths give identical noise, so the generator starts from the same state in
    // each.
    EXPECT_EQ(a->floatSamples(), b->floatSamples());
    auto jingle = AudioSynth(8000)
                      .Tone(Waveform::Square, 880, 880, 0, 0.1f, 0.3f)
                      .Tone(Waveform::Square, 1320, 1320, 0.15f, 0.1f, 0.3f)
                      .Build("coin");
    // The second note ends at 0.15 + 0.1 = 0.25 s, which is 2000 samples. Sample 1000 is at 0.125
    // s, after the first note's end at 0.1 s.
    EXPECT_EQ(jingle->samples(), 2000);
    EXPECT_EQ(jingle->Sample(1000, 0), 0.0f) << "silence between the two notes";
    // A length given to Build cuts the two-second tone to one second.
    EXPECT_EQ(AudioSynth(8000).Tone(Waveform::Sine, 55, 55, 0, 2, 1).Build("loop", 1.0f)->samples(), 8000);
}

TEST_F(AudioTest, ALoopCarriesWhatRingsPastItsEndOntoItsStartAndNormalisingSetsThePeak) {
    // A note from 0.9 s to 1.2 s in a loop of 1 s: its last 0.2 s sound at the loop's start.
    AudioSynth synth(8000);
    synth.Tone(Waveform::Sine, 100, 100, 0.9f, 0.3f, 0.4f, Envelope::Flat());
    auto loop = synth.BuildLoop("loop", 1.0f);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->samples(), 8000);
    EXPECT_EQ(loop->Sample(4000, 0), 0.0f) << "silence in the middle";
    // The synth's own mix keeps the full 1.2 s; only the built loop is folded to 8000 samples.
    ASSERT_EQ(synth.mix().size(), 9600u);
    // Nothing else sounds at the loop's start, so its samples equal the tail alone. The tail has
    // 9600 - 8000 = 1600 samples, which makes 1599 the last one wrapped.
    for (int i : {0, 200, 1599}) EXPECT_FLOAT_EQ(loop->Sample(i, 0), synth.mix()[8000 + i]) << "wrapped, sample " << i;
    EXPECT_FLOAT_EQ(loop->Sample(7999, 0), synth.mix()[7999]);
    // Rules out that the comparisons above merely matched silence with silence.
    EXPECT_NE(loop->Sample(200, 0), 0.0f);

    synth.Normalize(0.5f);
    float peak = 0;
    for (float s : synth.mix()) peak = std::fmax(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 1e-6);
    // An empty mix has no peak to divide by and must come back unchanged.
    EXPECT_EQ(AudioSynth(8000).Normalize(0.5f).mix().size(), 0u) << "nothing to scale is no fault";
}

TEST_F(AudioTest, TheSilentDeviceEndsANonLoopingClipOnceItHasPlayedOut) {
    auto clip = Beep(0.5f);
    auto& source = CreateNode().AddComponent<AudioSource>();
    source.clip = clip.get();
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    StepSeconds(0.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25, 1e-3);
    StepSeconds(0.25);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);

    source.loop = true;
    source.Play();
    // Three passes of 0.5 s take 1.5 s, which leaves the source 0.1 s into the fourth.
    StepSeconds(1.6);
    EXPECT_TRUE(source.isPlaying()) << "a loop plays on";
    EXPECT_NEAR(source.time(), 0.1, 1e-3);
    source.loop = false;
    // About 0.4 s of the pass is left: 0.37 s stops short of its end and the next 0.03 s goes past
    // it.
    StepSeconds(0.37);  // 23 frames
    EXPECT_TRUE(source.isPlaying()) << "it finishes the pass it is in";
    StepSeconds(0.03);
    EXPECT_FALSE(source.isPlaying());

    source.pitch = 2;
    source.Play();
    Time::setTimeScale(0);  // sound runs in real time
    // At double pitch the 0.5 s clip lasts 0.25 s, and the two waits fall on either side of that.
    StepSeconds(0.23);  // 14 frames
    EXPECT_TRUE(source.isPlaying());
    StepSeconds(0.02);
    EXPECT_FALSE(source.isPlaying()) << "twice the pitch, half the length";
}

TEST_F(AudioTest, SourcesPlayOnAwakeStopWhenDisabledAndOneShotsStandApart) {
    auto music = Beep(1.0f);
    auto coin = Beep(0.2f);
    // The cast to a reference throws if another device is installed, so the test fails here and
    // not on a wrong count.
    auto& device = dynamic_cast<SilentAudioDevice&>(Audio::device());
    Node& node = CreateNode();
    // Added to an inactive node, the source gets its clip and loop flag before it wakes;
    // activating the node then starts it.
    node.SetActive(false);
    auto& source = node.AddComponent<AudioSource>();
    source.clip = music.get();
    source.loop = true;
    EXPECT_EQ(device.playCount(), 0);
    node.SetActive(true);
    EXPECT_TRUE(source.isPlaying()) << "playOnAwake";

    source.PlayOneShot(*coin, 0.5f);
    EXPECT_EQ(device.activeVoices(), 2);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device.activeVoices(), 0) << "Stop ends one-shots too";

    source.loop = false;
    source.PlayOneShot(*coin);
    EXPECT_FALSE(source.isPlaying()) << "a one-shot is not the source's clip";
    // A time set while stopped is where the next Play begins.
    source.setTime(0.9f);
    source.Play();
    EXPECT_NEAR(source.time(), 0.9, 1e-6);
    // From 0.9 s the one-second clip has 0.1 s left, while the one-shot of 0.2 s began at the same
    // moment. After 0.15 s only the one-shot remains.
    StepSeconds(0.15);
    EXPECT_EQ(device.activeVoices(), 1) << "the one-shot plays on beside the clip";
    node.SetActive(false);
    EXPECT_EQ(device.activeVoices(), 0);
    // One-shots started silent would sound late once the volume is back: none start.
    node.SetActive(true);
    Audio::SetMasterVolume(0);
    const int plays = device.playCount();
    source.PlayOneShot(*coin);
    // The volume is restored before counting, so a one-shot merely held back would show up too.
    Audio::SetMasterVolume(1);
    EXPECT_EQ(device.playCount(), plays);
    node.SetActive(false);

    source.clip = nullptr;
    source.Play();
    EXPECT_TRUE(log.Contains("no clip"));

    // A replaced device takes its voices with it.
    source.clip = music.get();
    node.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // Nothing reads `device` after this, as the replaced device may be gone.
    Audio::SetDevice(nullptr);
    EXPECT_FALSE(source.isPlaying());
    // The source's voice went with the old device, and stopping it again must do no harm.
    source.Stop();
}

TEST_F(AudioTest, AVoiceEndsWithItsClip) {
    auto clip = Beep(1.0f);
    auto& source = CreateNode().AddComponent<AudioSource>();
    source.clip = clip.get();
    source.Play();
    // Destroying the clip must end its voice at once, before any frame runs. The step afterwards
    // shows that the device no longer plays from the freed samples.
    clip.reset();
    EXPECT_FALSE(source.isPlaying());
    StepSeconds(0.1);
}

}  // namespace
