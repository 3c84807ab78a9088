// crashroads-soundsynth: writes the game's sounds as small 16-bit mono WAV files.
//
//   crashroads-soundsynth [--content DIR]     (writes DIR/sounds/*.wav; default: the build's content folder)
//
// Every sound is mixed from tones and seeded noise, so the files come out the same
// on every run and every machine. Effects are at 22050 Hz; the music loops at 11025 Hz,
// which their soft tones do not miss and which halves their files.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/WavFile.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"

namespace {

using platform::AudioSynth;
using platform::Envelope;
using platform::Vibrato;
using platform::Waveform;

constexpr int kRate = 22050;
constexpr int kMusicRate = 11025;

struct Sound {
    const char* file;
    std::function<std::unique_ptr<platform::AudioClip>()> make;
};

/// Hz of a MIDI note number (69 is A4, 440 Hz).
float Hz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Driving ----------------------------------------------------------------------------

// A low sawtooth hum with a rumble under it. The car plays it once each time it speeds
// up, so it fades in and out rather than ending on a click.
std::unique_ptr<platform::AudioClip> Engine() {
    AudioSynth s(kRate);
    const Envelope rev{0.03f, 0.0f, 1.0f, 0.2f};
    s.Tone(Waveform::Sawtooth, 62, 62, 0, 1, 0.22f, rev);
    s.Tone(Waveform::Square, 124, 124, 0, 1, 0.06f, rev);
    s.Noise(0, 1, 0.18f, 180, rev, 7);
    return s.Build("Engine", 1);
}

// A tyre squeal falling in pitch over a hiss: ordinary traffic slowing down.
std::unique_ptr<platform::AudioClip> Brake() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Triangle, 2300, 1700, 0, 0.55f, 0.28f, Envelope{0.02f, 0.1f, 0.8f, 0.2f});
    s.Tone(Waveform::Sine, 3100, 2500, 0, 0.5f, 0.12f, Envelope{0.02f, 0.1f, 0.6f, 0.2f});
    s.Noise(0, 0.6f, 0.2f, 0, Envelope{0.01f, 0.2f, 0.4f, 0.25f}, 3);
    return s.Build("Brake");
}

// A tapped car stamping on the brakes: a long wavering tyre scream over road roar.
std::unique_ptr<platform::AudioClip> Screech() {
    AudioSynth s(kRate);
    const Envelope shape{0.015f, 0.08f, 0.85f, 0.3f};
    s.Tone(Waveform::Triangle, 1850, 1450, 0, 0.95f, 0.3f, shape, Vibrato{13, 0.03f});
    s.Tone(Waveform::Sine, 2750, 2250, 0, 0.9f, 0.14f, shape, Vibrato{9, 0.025f});
    s.Tone(Waveform::Sawtooth, 925, 760, 0, 0.8f, 0.05f, shape, Vibrato{13, 0.03f});
    s.Noise(0, 0.95f, 0.16f, 0, Envelope{0.005f, 0.15f, 0.5f, 0.35f}, 11);
    s.Noise(0, 0.7f, 0.2f, 400, Envelope{0.005f, 0.2f, 0.4f, 0.3f}, 12);
    return s.Build("Screech");
}

// A standing car sent off: two quick honks on a major third.
std::unique_ptr<platform::AudioClip> Horn() {
    AudioSynth s(kRate);
    const Envelope honk{0.008f, 0.04f, 0.85f, 0.04f};
    for (float at : {0.0f, 0.24f}) {
        const float length = at == 0 ? 0.16f : 0.26f;
        s.Tone(Waveform::Sawtooth, 370, 370, at, length, 0.13f, honk);
        s.Tone(Waveform::Sawtooth, 466.2f, 466.2f, at, length, 0.11f, honk);
        s.Tone(Waveform::Square, 185, 185, at, length, 0.05f, honk);
    }
    return s.Normalize(0.5f).Build("Horn");
}

// Crashes, from the lightest touch to the heaviest ----------------------------------

// A knock: a dull thump and a short rattle, as when a wreck slides into a car.
std::unique_ptr<platform::AudioClip> CrashLight() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Sine, 190, 85, 0, 0.14f, 0.55f, Envelope{0.002f, 0.03f, 0.5f, 0.08f});
    s.Noise(0, 0.16f, 0.35f, 2500, Envelope{0.001f, 0.03f, 0.3f, 0.1f}, 21);
    s.Tone(Waveform::Triangle, 1240, 1180, 0.005f, 0.1f, 0.09f, Envelope{0.001f, 0.02f, 0.3f, 0.07f});
    return s.Normalize(0.6f).Build("CrashLight");
}

// A hard hit: a thump, a crunch of metal and a clang that rings a little.
std::unique_ptr<platform::AudioClip> CrashHard() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Sine, 150, 55, 0, 0.28f, 0.7f, Envelope{0.001f, 0.05f, 0.5f, 0.18f});
    s.Noise(0, 0.45f, 0.5f, 4000, Envelope{0.001f, 0.06f, 0.35f, 0.3f}, 31);
    s.Noise(0.02f, 0.32f, 0.4f, 900, Envelope{0.001f, 0.05f, 0.5f, 0.2f}, 32);
    // Inharmonic partials: struck sheet metal, not a note.
    for (float hz : {587.0f, 911.0f, 1403.0f})
        s.Tone(Waveform::Sine, hz, hz * 0.97f, 0.01f, 0.6f, 0.1f, Envelope{0.001f, 0.06f, 0.35f, 0.5f});
    return s.Normalize(0.9f).Build("CrashHard");
}

// A heavy smash: a deep boom, a second impact, a long clang, glass and falling parts.
std::unique_ptr<platform::AudioClip> CrashHeavy() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Sine, 110, 34, 0, 0.6f, 0.8f, Envelope{0.001f, 0.08f, 0.55f, 0.4f});
    s.Noise(0, 0.9f, 0.5f, 5000, Envelope{0.001f, 0.1f, 0.35f, 0.6f}, 41);
    s.Noise(0.07f, 0.4f, 0.45f, 1400, Envelope{0.001f, 0.05f, 0.5f, 0.25f}, 42);
    s.Tone(Waveform::Sine, 90, 45, 0.07f, 0.3f, 0.45f, Envelope{0.001f, 0.04f, 0.5f, 0.2f});
    for (float hz : {440.0f, 697.0f, 1093.0f, 1650.0f})
        s.Tone(Waveform::Sine, hz, hz * 0.96f, 0.01f, 1.1f, 0.08f, Envelope{0.001f, 0.08f, 0.4f, 0.9f});
    // Glass: short high pings at fixed times, so the file is the same on every run.
    const float shards[][2] = {{0.10f, 3900}, {0.16f, 4700}, {0.21f, 3100}, {0.29f, 5200}, {0.36f, 4200},
                               {0.45f, 3500}, {0.55f, 4900}, {0.66f, 2900}, {0.78f, 4400}, {0.92f, 3700}};
    for (const auto& shard : shards)
        s.Tone(Waveform::Sine, shard[1], shard[1], shard[0], 0.12f, 0.07f, Envelope{0.001f, 0.02f, 0.4f, 0.09f});
    s.Noise(0.3f, 1.0f, 0.16f, 2200, Envelope{0.05f, 0.2f, 0.6f, 0.7f}, 43);
    return s.Normalize(0.92f).Build("CrashHeavy");
}

// The interface ----------------------------------------------------------------------

// A short rising jingle that lands on a chord and a cymbal: a level begins.
std::unique_ptr<platform::AudioClip> Start() {
    AudioSynth s(kRate);
    const float notes[] = {523.25f, 659.25f, 783.99f};
    for (int i = 0; i < 3; ++i)
        s.Tone(Waveform::Triangle, notes[i], notes[i], 0.09f * static_cast<float>(i), 0.16f, 0.35f,
               Envelope{0.005f, 0.05f, 0.6f, 0.08f});
    for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f})
        s.Tone(Waveform::Square, hz, hz, 0.28f, 0.5f, 0.06f, Envelope{0.004f, 0.08f, 0.5f, 0.3f});
    s.Tone(Waveform::Sine, 120, 50, 0.28f, 0.18f, 0.5f, Envelope{0.001f, 0.03f, 0.5f, 0.1f});
    s.Noise(0.28f, 0.55f, 0.12f, 0, Envelope{0.001f, 0.05f, 0.4f, 0.45f}, 51);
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

// Four falling notes, the last one sagging: out of moves.
std::unique_ptr<platform::AudioClip> Lose() {
    AudioSynth s(kRate);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        const float at = 0.3f * static_cast<float>(i);
        s.Tone(Waveform::Triangle, Hz(notes[i]), Hz(notes[i]), at, 0.26f, 0.3f, Envelope{0.01f, 0.05f, 0.7f, 0.06f});
        s.Tone(Waveform::Square, Hz(notes[i] - 12), Hz(notes[i] - 12), at, 0.26f, 0.05f,
               Envelope{0.01f, 0.05f, 0.7f, 0.06f});
    }
    const Envelope sag{0.01f, 0.1f, 0.75f, 0.35f};
    s.Tone(Waveform::Triangle, Hz(64), Hz(62), 0.9f, 0.95f, 0.32f, sag, Vibrato{5.5f, 0.012f});
    s.Tone(Waveform::Square, Hz(52), Hz(50), 0.9f, 0.95f, 0.05f, sag, Vibrato{5.5f, 0.012f});
    return s.Build("Lose");
}

// Two quick high notes.
std::unique_ptr<platform::AudioClip> Coin() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Square, 987.77f, 987.77f, 0, 0.07f, 0.18f, Envelope{0.002f, 0.02f, 0.7f, 0.02f});
    s.Tone(Waveform::Square, 1318.5f, 1318.5f, 0.07f, 0.2f, 0.18f, Envelope{0.002f, 0.05f, 0.5f, 0.12f});
    return s.Build("Coin");
}

// A dry tick under the finger.
std::unique_ptr<platform::AudioClip> Click() {
    AudioSynth s(kRate);
    s.Tone(Waveform::Sine, 2100, 1300, 0, 0.035f, 0.4f, Envelope{0.001f, 0.008f, 0.35f, 0.02f});
    s.Noise(0, 0.012f, 0.15f, 6000, Envelope{0.001f, 0.0f, 1.0f, 0.008f}, 61);
    return s.Build("Click");
}

// Music: short phrases that loop without a seam ----------------------------------------

/// Places notes on a beat grid: `beat` and `beats` in beats at the loop's tempo.
struct Score {
    AudioSynth synth{kMusicRate};
    float secondsPerBeat;

    void Note(Waveform wave, int note, float beat, float beats, float amplitude, const Envelope& envelope) {
        synth.Tone(wave, Hz(note), Hz(note), beat * secondsPerBeat, beats * secondsPerBeat, amplitude, envelope);
    }
    void Kick(float beat, float amplitude) {
        synth.Tone(Waveform::Sine, 120, 45, beat * secondsPerBeat, 0.14f, amplitude,
                   Envelope{0.001f, 0.03f, 0.5f, 0.08f});
    }
    void Hiss(float beat, float seconds, float amplitude, float cutoffHz, std::uint32_t seed) {
        synth.Noise(beat * secondsPerBeat, seconds, amplitude, cutoffHz, Envelope{0.001f, 0.01f, 0.4f, seconds * 0.7f},
                    seed);
    }
    std::unique_ptr<platform::AudioClip> Loop(const char* name, float beats) {
        // The loops sit well under the effects.
        return synth.Normalize(0.6f).BuildLoop(name, beats * secondsPerBeat);
    }
};

const Envelope kPluck{0.004f, 0.12f, 0.25f, 0.12f};
const Envelope kPad{0.35f, 0.3f, 0.8f, 0.6f};
const Envelope kBell{0.002f, 0.25f, 0.2f, 0.5f};

// The city: bright and busy, C major, I-vi-IV-V, an eighth-note arpeggio over a walking bass and a light beat.
std::unique_ptr<platform::AudioClip> MusicCity() {
    Score m{AudioSynth(kMusicRate), 60.0f / 120};
    const int roots[] = {48, 45, 41, 43};  // C, A, F, G
    const int thirds[] = {4, 3, 4, 4};
    for (int bar = 0; bar < 4; ++bar) {
        const int root = roots[bar];
        const float b = 4.0f * static_cast<float>(bar);
        const int arp[] = {0, thirds[bar], 7, 12, 7 + 12, 12, 7, thirds[bar]};
        for (int i = 0; i < 8; ++i)
            m.Note(Waveform::Triangle, root + 24 + arp[i], b + 0.5f * static_cast<float>(i), 0.5f, 0.09f, kPluck);
        const int bass[] = {0, 0, 7, 12};
        for (int i = 0; i < 4; ++i)
            m.Note(Waveform::Sine, root - 12 + bass[i], b + static_cast<float>(i), 0.9f, 0.22f, kPluck);
        m.Kick(b, 0.3f);
        m.Kick(b + 2, 0.3f);
        for (int i = 0; i < 4; ++i)
            m.Hiss(b + static_cast<float>(i) + 0.5f, 0.04f, 0.05f, 0, 71 + static_cast<std::uint32_t>(i));
    }
    return m.Loop("MusicCity", 16);
}

// The suburb: slow and sunny, G major pentatonic bells over soft pads; no drums.
std::unique_ptr<platform::AudioClip> MusicSuburb() {
    Score m{AudioSynth(kMusicRate), 60.0f / 90};
    const int chords[][3] = {{55, 59, 62}, {48, 52, 55}, {50, 54, 57}};  // G, C, D
    for (int bar = 0; bar < 3; ++bar) {
        const float b = 4.0f * static_cast<float>(bar);
        for (int note : chords[bar]) m.Note(Waveform::Triangle, note, b, 4.2f, 0.05f, kPad);
        m.Note(Waveform::Sine, chords[bar][0] - 12, b, 2, 0.2f, kPluck);
        m.Note(Waveform::Sine, chords[bar][0] - 5, b + 2, 2, 0.16f, kPluck);
    }
    // A pentatonic tune (G A B D E), one phrase over the three bars.
    const float tune[][3] = {{79, 0, 1}, {76, 1, 1}, {74, 2, 1.5f}, {71, 3.5f, 0.5f}, {72, 4, 1}, {76, 5, 1},
                             {79, 6, 2}, {78, 8, 1}, {76, 9, 0.5f}, {74, 9.5f, 0.5f}, {69, 10, 2}};
    for (const auto& n : tune) {
        m.Note(Waveform::Sine, static_cast<int>(n[0]), n[1], n[2], 0.12f, kBell);
        m.Note(Waveform::Sine, static_cast<int>(n[0]) + 12, n[1], n[2], 0.025f, kBell);
    }
    return m.Loop("MusicSuburb", 12);
}

// Industry: dark and mechanical, A minor, a pulsing low ostinato, anvil clanks and steam.
std::unique_ptr<platform::AudioClip> MusicIndustrial() {
    Score m{AudioSynth(kMusicRate), 60.0f / 116};
    const int roots[] = {45, 45, 41, 43};  // A, A, F, G
    for (int bar = 0; bar < 4; ++bar) {
        const int root = roots[bar];
        const float b = 4.0f * static_cast<float>(bar);
        const int pulse[] = {0, 0, 12, 0, 0, 7, 0, 10};
        for (int i = 0; i < 8; ++i)
            m.Note(Waveform::Square, root - 12 + pulse[i], b + 0.5f * static_cast<float>(i), 0.4f, 0.06f,
                   Envelope{0.003f, 0.08f, 0.3f, 0.08f});
        m.Note(Waveform::Sawtooth, root + 12, b, 3.8f, 0.03f, kPad);
        m.Note(Waveform::Sawtooth, root + 15, b, 3.8f, 0.025f, kPad);
        for (int i = 0; i < 4; ++i) m.Kick(b + static_cast<float>(i), 0.32f);
        // Struck metal on the off beats: partials that do not make a chord.
        for (float beat : {1.0f, 3.0f})
            for (float hz : {420.0f, 1130.0f, 1690.0f})
                m.synth.Tone(Waveform::Sine, hz, hz, (b + beat) * m.secondsPerBeat, 0.3f, 0.04f,
                             Envelope{0.001f, 0.04f, 0.3f, 0.22f});
        for (int i = 0; i < 4; ++i)
            m.Hiss(b + static_cast<float>(i) + 0.5f, 0.12f, 0.07f, 3000, 81 + static_cast<std::uint32_t>(bar * 4 + i));
    }
    return m.Loop("MusicIndustrial", 16);
}

// The menu: calm, F major pads turning every two beats and a few slow bells.
std::unique_ptr<platform::AudioClip> MusicMenu() {
    Score m{AudioSynth(kMusicRate), 60.0f / 60};
    const int chords[][4] = {{53, 57, 60, 64}, {57, 60, 64, 67}, {58, 62, 65, 69}, {55, 60, 64, 67}};  // Fmaj7 Am Bb C
    for (int c = 0; c < 4; ++c) {
        const float b = 2.0f * static_cast<float>(c);
        for (int note : chords[c]) m.Note(Waveform::Triangle, note, b, 2.3f, 0.045f, kPad);
        m.Note(Waveform::Sine, chords[c][0] - 12, b, 2, 0.16f, Envelope{0.02f, 0.4f, 0.5f, 0.6f});
        m.Note(Waveform::Sine, chords[c][3] + 12, b + 1, 1, 0.07f, kBell);
    }
    return m.Loop("MusicMenu", 8);
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = platform::DefaultContentFolder();
    platform::CommandLine::ToolAsks asks;
    platform::CommandLine line = platform::CommandLine::ForTool(asks);
    line.Add("--content", {"DIR"}, "the content folder to write into (default: the build's)",
             platform::CommandLine::Value(content));
    if (const auto exit = line.ParseForTool(argc, argv, "crashroads-soundsynth",
                                            "  Writes DIR/sounds/*.wav: the effects, the interface sounds and a music "
                                            "loop for the menu and each environment.\n",
                                            asks))
        return *exit;
    platform::Log::SetSink([](const platform::LogEntry& entry) {
        if (entry.level == platform::LogLevel::Error) std::fprintf(stderr, "%s\n", entry.message.c_str());
    });
    const std::filesystem::path folder = std::filesystem::path(content) / "sounds";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::vector<Sound> sounds = {{"Engine.wav", Engine},
                                       {"Brake.wav", Brake},
                                       {"Screech.wav", Screech},
                                       {"Horn.wav", Horn},
                                       {"CrashLight.wav", CrashLight},
                                       {"CrashHard.wav", CrashHard},
                                       {"CrashHeavy.wav", CrashHeavy},
                                       {"Start.wav", Start},
                                       {"Win.wav", Win},
                                       {"Lose.wav", Lose},
                                       {"Coin.wav", Coin},
                                       {"Click.wav", Click},
                                       {"MusicMenu.wav", MusicMenu},
                                       {"MusicCity.wav", MusicCity},
                                       {"MusicSuburb.wav", MusicSuburb},
                                       {"MusicIndustrial.wav", MusicIndustrial}};
    for (const Sound& sound : sounds) {
        auto clip = sound.make();
        if (!clip || !platform::WavFile::Save(*clip, folder / sound.file)) return 1;
        std::printf("sounds/%s: %.2f s\n", sound.file, static_cast<double>(clip->length()));
    }
    return 0;
}
