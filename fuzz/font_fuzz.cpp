// Feeds arbitrary bytes to the font loader as a TrueType file: the check, then the
// bake and the text measuring and laying out on what it lets through. A refusal names
// the file; what it accepts measures finite and lays out quads inside the atlas. The
// tables' checksums are skipped, or no mutation would get past them to the walk.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/gl/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto atlas = frontend::FontAtlas::Bake(std::vector<std::uint8_t>(data, data + size), "fuzz.ttf", error, false);
    if (!atlas) {
        if (error.rfind("fuzz.ttf ", 0) != 0) __builtin_trap();  // names the file
        return 0;
    }
    const char* texts[] = {"LEVEL 1", "AVAWAy Tj", "Ünïcödé ÀÉÎÕÜ ß ÿ", "\xE2\x82\xAC \xF0\x9F\x9A\x97 \xC3", "a\nb c d e f g"};
    for (const char* text : texts) {
        if (!std::isfinite(atlas->Measure(text, 40)) || !std::isfinite(atlas->LineHeight(40))) __builtin_trap();
        for (const std::string& line : atlas->WrapLines(text, 40, 60)) {
            std::vector<frontend::GlyphQuad> quads;
            atlas->LayOutLine(line, 40, {0, 0}, quads);
            for (const auto& q : quads)
                if (!(q.uvMin.x >= 0 && q.uvMax.x <= 1 && q.uvMin.y <= 1 && q.uvMax.y >= 0)) __builtin_trap();
        }
    }
    return 0;
}
