// Feeds arbitrary bytes to the tap reader as a taps file (and each line as a --tap
// option). A refusal names the file and the line; every tap it accepts is due at a
// finite time within a level's length and lands on the screen.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "InputFile.h"
#include "dev/TapScript.h"

namespace {
constexpr int kWidth = 540, kHeight = 960;

void CheckTap(const dev::TapScript::Tap& tap, bool onScreen) {
    if (!std::isfinite(tap.time) || tap.time < 0 || tap.time > dev::TapScript::kLongestLevel) __builtin_trap();
    if (tap.car.empty() && (!std::isfinite(tap.point.x) || !std::isfinite(tap.point.y))) __builtin_trap();
    if (onScreen && !dev::TapScript::OnScreen(tap, kWidth, kHeight)) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = InputFile(data, size, "Taps.txt");
    std::vector<dev::TapScript::Tap> taps;
    std::string error;
    if (dev::TapScript::ParseFile(path, kWidth, kHeight, taps, error)) {
        for (const dev::TapScript::Tap& tap : taps) CheckTap(tap, true);
    } else if (error.rfind(path, 0) != 0) {
        __builtin_trap();  // one line naming the file first
    }
    // The whole input as one option's text.
    dev::TapScript::Tap tap;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (dev::TapScript::Parse(text, tap, error)) CheckTap(tap, false);
    else if (error.empty()) __builtin_trap();
    return 0;
}
