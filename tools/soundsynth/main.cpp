// crashroads-soundsynth: writes the game's sounds as small 16-bit mono WAV files.
//
//   crashroads-soundsynth [--content DIR]     (writes DIR/sounds/*.wav; default: the build's content folder)
//
// Every sound is mixed from tones and seeded noise, so the files come out the same
// on every run and every machine.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/core/Log.h"

namespace {

using platform::AudioSynth;
using platform::Envelope;
using platform::Waveform;

constexpr int kRate = 22050;

struct Sound {
    const char* file;
    std::function<std::unique_ptr<platform::AudioClip>()> make;
};

// A loop: a low sawtooth hum with a rumble under it; flat ends so the loop meets itself.
std::unique_ptr<platform::AudioClip> Engine() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Sawtooth, 62, 62, 0, 1, 0.22f, Envelope::Flat());
    s.Tone(Waveform::Square, 124, 124, 0, 1, 0.06f, Envelope::Flat());
    s.Noise(0, 1, 0.18f, 180, Envelope::Flat(), 7);
    return s.Build("Engine", 1);
}

// A tyre squeal falling in pitch over a hiss.
std::unique_ptr<platform::AudioClip> Brake() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Triangle, 2300, 1700, 0, 0.55f, 0.28f, Envelope{0.02f, 0.1f, 0.8f, 0.2f});
    s.Tone(Waveform::Sine, 3100, 2500, 0, 0.5f, 0.12f, Envelope{0.02f, 0.1f, 0.6f, 0.2f});
    s.Noise(0, 0.6f, 0.2f, 0, Envelope{0.01f, 0.2f, 0.4f, 0.25f}, 3);
    return s.Build("Brake");
}

// A short rising jingle when a level starts.
std::unique_ptr<platform::AudioClip> Start() {
    AudioSynth s(kRate);
    const float notes[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i)
        s.Tone(Waveform::Triangle, notes[i], notes[i], 0.09f * static_cast<float>(i), 0.16f, 0.35f,
               Envelope{0.005f, 0.05f, 0.6f, 0.08f});
    return s.Build("Start");
}

// A bright arpeggio with a held chord at the end.
std::unique_ptr<platform::AudioClip> Win() {
    AudioSynth s(kRate);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        s.Tone(Waveform::Square, notes[i], notes[i], 0.12f * static_cast<float>(i), 0.18f, 0.12f,
               Envelope{0.005f, 0.06f, 0.5f, 0.08f});
    for (float hz : {523.25f, 659.25f, 783.99f})
        s.Tone(Waveform::Triangle, hz, hz, 0.5f, 0.7f, 0.2f, Envelope{0.01f, 0.2f, 0.5f, 0.4f});
    return s.Build("Win");
}

// Two quick high notes.
std::unique_ptr<platform::AudioClip> Coin() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Square, 987.77f, 987.77f, 0, 0.07f, 0.18f, Envelope{0.002f, 0.02f, 0.7f, 0.02f});
    s.Tone(Waveform::Square, 1318.5f, 1318.5f, 0.07f, 0.2f, 0.18f, Envelope{0.002f, 0.05f, 0.5f, 0.12f});
    return s.Build("Coin");
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = platform::DefaultContentFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::fputs("usage: crashroads-soundsynth [--content DIR]\n  Writes DIR/sounds/{Engine,Brake,Start,Win,Coin}.wav.\n",
                       arg == "--help" ? stdout : stderr);
            return arg == "--help" ? 0 : 2;
        }
    }
    platform::Log::SetSink([](const platform::LogEntry& entry) {
        if (entry.level == platform::LogLevel::Error) std::fprintf(stderr, "%s\n", entry.message.c_str());
    });
    const std::filesystem::path folder = std::filesystem::path(content) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<Sound> sounds = {
        {"Engine.wav", Engine}, {"Brake.wav", Brake}, {"Start.wav", Start}, {"Win.wav", Win}, {"Coin.wav", Coin}};
    for (const Sound& sound : sounds) {
        auto clip = sound.make();
        if (!clip || !platform::WavFile::Save(*clip, folder / sound.file)) return 1;
        std::printf("sounds/%s: %.2f s\n", sound.file, static_cast<double>(clip->length()));
    }
    return 0;
}
