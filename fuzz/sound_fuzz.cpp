// Feeds arbitrary bytes to the WAV reader. A refusal is one error naming the file; a
// clip it reads is mono or stereo at a real rate, with samples in [-1, 1].
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int errors = 0;
    static const bool quiet = [] {
        platform::Log::SetSink([](const platform::LogEntry& e) {
            if (e.level == platform::LogLevel::Error && e.message.find("sounds/fuzz.wav") != std::string::npos) ++errors;
        });
        return true;
    }();
    (void)quiet;
    errors = 0;
    const auto clip = platform::WavFile::Parse(std::span<const std::uint8_t>(data, size), "sounds/fuzz.wav");
    if (!clip) {
        if (errors != 1) __builtin_trap();
        return 0;
    }
    if (errors != 0 || (clip->channels() != 1 && clip->channels() != 2) || clip->frequency() <= 0) __builtin_trap();
    for (int i = 0; i < clip->samples(); ++i)
        for (int c = 0; c < clip->channels(); ++c)
            if (!(std::fabs(clip->Sample(i, c)) <= 1.0f)) __builtin_trap();
    return 0;
}
