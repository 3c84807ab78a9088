#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frontend {

/// A TrueType file checked before stb_truetype reads it. stb follows the file's
/// offsets and counts without looking, so a damaged font reads out of bounds (or
/// recurses for ever); this walks every table, map entry and glyph stb will touch for
/// the characters we bake, the way stb walks them, with every read checked, and
/// refuses the file at the first thing out of place. It also reads the kerning of
/// those characters itself, so stb is never asked for it.
class TrueTypeCheck {
public:
    /// The characters baked: Latin-1 from the space.
    static constexpr int firstChar = 32;
    static constexpr int charCount = 256 - firstChar;
    /// Larger files are refused unread: every font we ship is well under this.
    static constexpr std::size_t largestFile = 32u << 20;

    /// The glyph of each baked character and the kerning of each pair, in font units,
    /// and the glyph boxes to widen before stb reads the file.
    struct Font {
        /// A glyph box (at `at` in the file) that does not hold all of the glyph's
        /// points as stb makes them: stb would draw the glyph cut, or assert.
        struct Box {
            std::uint64_t at;
            std::int16_t x0, y0, x1, y1;
        };
        std::vector<int> glyphs;             // charCount of them
        std::vector<std::int16_t> kerning;   // charCount × charCount, [first * charCount + second]
        std::vector<Box> boxes;

        /// Writes the widened boxes into `file` (the bytes that were checked).
        void WidenBoxes(std::span<std::uint8_t> file) const;
    };

    /// True with `font` filled when stb may read `file`; false with `fault` saying
    /// in words what is wrong. The tables' checksums catch damage in glyphs that are
    /// never baked; `checksums` false skips them (for the fuzz target, which could
    /// not get past them to the walk behind).
    static bool Check(std::span<const std::uint8_t> file, Font& font, std::string& fault, bool checksums = true);
};

}  // namespace frontend
