// Feeds arbitrary text to the browser game's solution link reader. A refusal says
// why; a link it reads keeps to the limits and writes out as text that reads back
// the same link.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/SolutionLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using app::SolutionLink;
    const std::string text(reinterpret_cast<const char*>(data), size);
    SolutionLink link;
    std::string error;
    if (!link.Read(text, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (link.level < 0 || link.taps.size() > static_cast<std::size_t>(SolutionLink::mostTaps)) __builtin_trap();
    for (std::size_t i = 1; i < link.taps.size(); ++i)
        if (link.taps[i].frame < link.taps[i - 1].frame) __builtin_trap();  // in order
    for (const auto& tap : link.taps)
        if (tap.frame < 0 || tap.frame > SolutionLink::lastFrame || tap.x < 0 || tap.x > SolutionLink::pointScale ||
            tap.y < 0 || tap.y > SolutionLink::pointScale)
            __builtin_trap();
    SolutionLink again;
    if (!again.Read(link.Text(), error) || again.level != link.level || again.seed != link.seed ||
        again.taps.size() != link.taps.size())
        __builtin_trap();
    for (std::size_t i = 0; i < link.taps.size(); ++i)
        if (again.taps[i].frame != link.taps[i].frame || again.taps[i].x != link.taps[i].x ||
            again.taps[i].y != link.taps[i].y)
            __builtin_trap();
    return 0;
}
