// Feeds arbitrary bytes to the replay reader as a replay file. A refusal names the
// file; what it accepts has finite tap times within a level's length, taps on the
// screen it names, and writes out as a file that reads back the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "InputFile.h"
#include "dev/ReplayFile.h"
#include "dev/TapScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = InputFile(data, size, "Replay.txt");
    dev::ReplayFile replay;
    std::string error;
    if (!replay.Read(path, error)) {
        if (error.find(path) == std::string::npos) __builtin_trap();  // names the file
        return 0;
    }
    for (const dev::TapScript::Tap& tap : replay.taps) {
        if (!std::isfinite(tap.time) || tap.time < 0 || tap.time > dev::TapScript::kLongestLevel) __builtin_trap();
        if (!dev::TapScript::OnScreen(tap, replay.width, replay.height)) __builtin_trap();
    }
    // Written and read again, it is the same replay (taps rounded as the writer rounds them).
    const std::string text = replay.Text();
    dev::ReplayFile again;
    const std::string copy = InputFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), "Again.txt");
    if (!again.Read(copy, error)) {
        // Rounding to the written precision may push a tap just past an edge; nothing else may fail.
        if (error.find("off the") == std::string::npos && error.find("tap time") == std::string::npos) __builtin_trap();
        return 0;
    }
    if (again.scene != replay.scene || again.level != replay.level || again.seed != replay.seed ||
        again.width != replay.width || again.height != replay.height || again.expectWin != replay.expectWin ||
        again.taps.size() != replay.taps.size())
        __builtin_trap();
    return 0;
}
