// Fonts checked before stb_truetype reads them: the fonts we ship read as stb reads
// them, and damaged ones are refused, naming the file, where stb would read out of
// bounds, assert or recurse for ever.
#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "frontend/gl/FontAtlas.h"
#include "frontend/gl/TrueTypeCheck.h"

using frontend::FontAtlas;
using frontend::TrueTypeCheck;

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path systemFonts = "/usr/share/fonts/truetype/dejavu";

Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t U32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] << 8 | b[at + 1]); }
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v >> 8);
    b[at + 1] = static_cast<std::uint8_t>(v);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v & 0xFFFF);
}

// The directory entry of table `tag` (its offset field is at entry + 8).
std::size_t Entry(const Bytes& b, const char* tag) {
    for (std::size_t i = 0; i < U16(b, 4); ++i) {
        const std::size_t entry = 12 + 16 * i;
        if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(entry))) return entry;
    }
    return 0;
}
std::size_t TableAt(const Bytes& b, const char* tag) { return U32(b, Entry(b, tag) + 8); }

// Where glyph `glyph` starts in the file (DejaVu's 'loca' is in long form).
std::size_t GlyphAt(const Bytes& b, int glyph) {
    return TableAt(b, "glyf") + U32(b, TableAt(b, "loca") + 4 * static_cast<std::size_t>(glyph));
}

int GlyphOf(const Bytes& font, int codepoint) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, font.data(), 0)) return -1;
    return stbtt_FindGlyphIndex(&info, codepoint);
}

// The system's fonts, and the small ones the font fuzz target starts from (each
// character map format and kind of kerning we read).
std::vector<std::filesystem::path> FontsToRead() {
    std::vector<std::filesystem::path> fonts;
    for (const auto& folder : {systemFonts, std::filesystem::path(CRASHROADS_SOURCE_DIR) / "fuzz/corpus/font"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".ttf") fonts.push_back(entry.path());
    return fonts;
}

TEST(TrueTypeCheck, ReadsFontsAsStbDoes) {
    int checked = 0;
    for (const auto& entry : FontsToRead()) {
        SCOPED_TRACE(entry.string());
        const Bytes font = ReadFile(entry);
        TrueTypeCheck::Font read;
        std::string fault;
        ASSERT_TRUE(TrueTypeCheck::Check(font, read, fault)) << fault;
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
        const int n = TrueTypeCheck::charCount;
        int differ = 0, kerned = 0;
        for (int a = 0; a < n; ++a) {
            EXPECT_EQ(read.glyphs[a], stbtt_FindGlyphIndex(&info, TrueTypeCheck::firstChar + a));
            for (int b = 0; b < n; ++b) {
                const int kern = read.kerning[static_cast<std::size_t>(a * n + b)];
                differ += kern != stbtt_GetGlyphKernAdvance(&info, read.glyphs[a], read.glyphs[b]);
                kerned += kern != 0;
            }
        }
        EXPECT_EQ(differ, 0) << "pairs kerned otherwise than stb kerns them";
        // The seeds kern a few pairs each way, DejaVu Sans hundreds (its Mono none).
        // DejaVu's boxes hold their glyphs; a seed's component glyph is widened to
        // what stb makes of its scaled part.
        if (entry.parent_path() != systemFonts) {
            EXPECT_GT(kerned, 0);
        } else {
            EXPECT_TRUE(read.boxes.empty());
            if (entry.filename() == "DejaVuSans.ttf") {
                EXPECT_GT(kerned, 100);
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    bool checksums;  // false: structure alone, as if the checksums had been redone
};

// Each way of damaging the regular face, from the file system's kind (cut, flipped,
// random) to the ones that walk stb off the file.
const Damage damages[] = {
    {"random bytes", [](Bytes& b) {
         std::mt19937 random(7);
         for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
     }, true},
    {"cut at 20 KB", [](Bytes& b) { b.resize(20 * 1024); }, true},
    {"200 flipped bytes", [](Bytes& b) {
         std::mt19937 random(11);
         for (int i = 0; i < 200; ++i) b[random() % b.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
     }, true},
    {"one flipped byte in a glyph never baked", [](Bytes& b) { b[GlyphAt(b, 3000) + 12] ^= 0x40; }, true},
    {"empty", [](Bytes& b) { b.clear(); }, false},
    {"table offset past the end", [](Bytes& b) { Put32(b, Entry(b, "glyf") + 8, static_cast<std::uint32_t>(b.size() + 64)); }, false},
    {"table length past the end", [](Bytes& b) { Put32(b, Entry(b, "hmtx") + 12, 0x7FFFFFFF); }, false},
    {"more tables than the file holds", [](Bytes& b) { Put16(b, 4, 0xFFFF); }, false},
    {"no 'loca' table", [](Bytes& b) { b[Entry(b, "loca")] = 'x'; }, false},
    {"glyph locations past 'glyf'", [](Bytes& b) {
         Put32(b, TableAt(b, "loca") + 4 * static_cast<std::size_t>(GlyphOf(b, 'A')), 0x00FFFFF0);
     }, false},
    {"no advance widths", [](Bytes& b) { Put16(b, TableAt(b, "hhea") + 34, 0); }, false},
    {"character map of format 2", [](Bytes& b) {
         const std::size_t cmap = TableAt(b, "cmap");
         for (std::size_t i = 0; i < U16(b, cmap + 2); ++i) Put16(b, cmap + U32(b, cmap + 4 + 8 * i + 4), 2);
     }, false},
    {"character map search past its table", [](Bytes& b) {
         const std::size_t cmap = TableAt(b, "cmap");
         for (std::size_t i = 0; i < U16(b, cmap + 2); ++i) {
             const std::size_t map = cmap + U32(b, cmap + 4 + 8 * i + 4);
             if (U16(b, map) == 4) Put16(b, map + 12, 0xFFFE);          // the search's first step
             if (U16(b, map) == 12) Put32(b, map + 12, 0x10000000);     // the group count
         }
     }, false},
    {"a component made of itself", [](Bytes& b) {
         const int glyph = GlyphOf(b, 0xC1);  // Á: A and an accent
         ASSERT_LT(static_cast<std::int16_t>(U16(b, GlyphAt(b, glyph))), 0);
         Put16(b, GlyphAt(b, glyph) + 12, static_cast<std::uint32_t>(glyph));
     }, false},
    {"an outline-less glyph with an inside-out box", [](Bytes& b) {  // stb_rect_pack walked off its list
         const std::size_t glyph = GlyphAt(b, GlyphOf(b, 'A'));
         Put16(b, glyph, 0);
         Put16(b, glyph + 2, 1000);
         Put16(b, glyph + 6, static_cast<std::uint32_t>(-1000));
     }, false},
    {"contour ends past the glyph", [](Bytes& b) { Put16(b, GlyphAt(b, GlyphOf(b, 'o')) + 10, 0xFFF0); }, false},
};

TEST(FontAtlas, RefusesDamagedFontsNamingThem) {
    const Bytes intact = ReadFile(systemFonts / "DejaVuSans.ttf");
    ASSERT_FALSE(intact.empty());
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes font = intact;
        damage.apply(font);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        std::string error;
        EXPECT_EQ(FontAtlas::Bake(font, "content/fonts/DejaVuSans.ttf", error, damage.checksums), nullptr);
        EXPECT_EQ(error.rfind("content/fonts/DejaVuSans.ttf ", 0), 0u) << error;
    }
    std::string error;
    const auto atlas = FontAtlas::Bake(intact, "DejaVuSans.ttf", error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_GT(atlas->Measure("Crashroads", 64), 200);

    // A glyph whose box leaves out its points is drawn whole, not cut (stb's
    // rasteriser asserted on an outline above the bitmap's top).
    Bytes lowBox = intact;
    Put16(lowBox, GlyphAt(lowBox, GlyphOf(lowBox, 'o')) + 8, 0);  // the top at the baseline
    const auto widened = FontAtlas::Bake(lowBox, "low.ttf", error, false);
    ASSERT_NE(widened, nullptr) << error;
    std::vector<frontend::GlyphQuad> whole, drawn;
    atlas->LayOutLine("o", 64, {0, 0}, whole);
    widened->LayOutLine("o", 64, {0, 0}, drawn);
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].max.y - drawn[0].min.y, whole[0].max.y - whole[0].min.y);
    EXPECT_LT(atlas->Measure("AV", 64), atlas->Measure("A", 64) + atlas->Measure("V", 64));  // kerned
}

}  // namespace
