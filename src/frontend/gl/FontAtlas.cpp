/*
 * Turns TrueType bytes into one coverage atlas and sets lines of UTF-8 text with its glyphs. The
 * bytes pass TrueTypeCheck before stb_truetype reads them, are packed into a coverage bitmap, and
 * Upload makes the texture from that. Measuring, wrapping and layout need only the packed metrics,
 * so they also work on an atlas that Bake made without a texture. They count in baked pixels and
 * scale by size / bakeHeight at the end. Measure and LayOutLine step through a line with the same
 * kerning and advances, so measured widths match drawn ones.
 */
#include "frontend/gl/FontAtlas.h"

#include <fstream>
#include <iterator>

#include "frontend/gl/TrueTypeCheck.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace frontend {

namespace {

constexpr float bakeHeight = 64.0f;  // pixels of the baked glyphs
constexpr int atlasSize = 1024;
constexpr int firstChar = TrueTypeCheck::firstChar;
constexpr int charCount = TrueTypeCheck::charCount;  // Latin-1 (128..159 are control codes: left blank)

// Next code point of UTF-8 text; malformed bytes read as '?'.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    // The lead byte keeps only its payload bits, and each continuation byte adds six more. For C3
    // A9, extra is 1, C3 & 1F gives 3, and (3 << 6) | 29 hex gives 233, which is 'é'.
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed: the next call reads it as the start of a character.
        // The lead byte always is, so callers' loops advance on malformed text too.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

// Slot of a character in `chars` and in the kerning table. Whatever has no baked glyph shares the
// slot of '?': U+20AC, for instance, is above 255.
int GlyphIndex(std::uint32_t cp) {
    if (cp < static_cast<std::uint32_t>(firstChar) || cp > 255 || (cp >= 127 && cp < 160)) return '?' - firstChar;
    return static_cast<int>(cp) - firstChar;
}

}  // namespace

struct FontAtlas::Impl {
    // stb_truetype keeps a pointer to these bytes in `info`, not a copy, so they must stay in
    // place and unchanged once the font is initialised.
    std::vector<std::uint8_t> file;
    TrueTypeCheck::Font checked;  // glyphs and kerning of the baked characters
    stbtt_fontinfo info{};
    stbtt_packedchar chars[charCount]{};
    std::vector<unsigned char> coverage;  // until uploaded
    float scale = 1;  // font units to baked pixels
    int ascent = 0, descent = 0, lineGap = 0;

    // Kerning of the characters as drawn (one not baked is drawn as '?'); read by the
    // check, so that stb never walks the kerning tables.
    float Kern(std::uint32_t a, std::uint32_t b) const {
        // The table is flat, charCount entries per first character, in font units; `scale` brings
        // the value to baked pixels like the advances.
        const auto pair = static_cast<std::size_t>(GlyphIndex(a)) * charCount + static_cast<std::size_t>(GlyphIndex(b));
        return static_cast<float>(checked.kerning[pair]) * scale;
    }
};

std::vector<std::filesystem::path> FontAtlas::DefaultFonts(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const std::filesystem::path places[] = {
        std::filesystem::path("content/fonts") / name,
        std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name,
        std::filesystem::path("/usr/local/share/fonts/truetype/dejavu") / name,
    };
    std::vector<std::filesystem::path> found;
    // With an error code passed, a place that cannot be examined counts as having no font instead
    // of throwing.
    std::error_code ec;
    for (const auto& p : places)
        if (std::filesystem::is_regular_file(p, ec)) found.push_back(p);
    return found;
}

std::filesystem::path FontAtlas::FindDefaultFont(bool bold) {
    const auto fonts = DefaultFonts(bold);
    return fonts.empty() ? std::filesystem::path() : fonts.front();
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    char block[65536];
    // The last read usually comes up short and fails, yet its bytes still count: a file of 100000
    // bytes arrives as 65536 and then 34464. The read after that yields nothing and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.insert(bytes.end(), block, block + in.gcount());
        if (bytes.size() > TrueTypeCheck::largestFile) break;  // the check refuses it
    }
    auto atlas = Bake(std::move(bytes), file.string(), error);
    // Needs a current GL context, unlike the baking before it.
    if (atlas) atlas->Upload();
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::Bake(std::vector<std::uint8_t> bytes, const std::string& source,
                                           std::string& error, bool checksums) {
    auto impl = std::make_unique<Impl>();
    impl->file = std::move(bytes);
    std::string fault;
    if (!TrueTypeCheck::Check(impl->file, impl->checked, fault, checksums)) {
        error = source + " " + fault;
        return nullptr;
    }
    impl->checked.WidenBoxes(impl->file);
    if (!stbtt_InitFont(&impl->info, impl->file.data(), 0)) {
        error = source + " is not a TrueType font";
        return nullptr;
    }
    // The height runs from ascent to descent, not over the em square: with ascent 1900 and descent
    // -500, scale is 64 / 2400. Packing with a positive bakeHeight uses the same measure, so
    // packed advances and scaled kerning can be added.
    impl->scale = stbtt_ScaleForPixelHeight(&impl->info, bakeHeight);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);

    impl->coverage.assign(static_cast<std::size_t>(atlasSize) * atlasSize, 0);
    stbtt_pack_context pack;
    // The 2 pixels of padding keep linear filtering and the first mip levels from mixing in a
    // neighbouring glyph.
    if (!stbtt_PackBegin(&pack, impl->coverage.data(), atlasSize, atlasSize, 0, 2, nullptr)) {
        error = "cannot start packing " + source;
        return nullptr;
    }
    stbtt_PackFontRange(&pack, impl->file.data(), 0, bakeHeight, firstChar, charCount, impl->chars);
    stbtt_PackEnd(&pack);
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->impl = std::move(impl);
    return atlas;
}

void FontAtlas::Upload() {
    const std::vector<unsigned char>& coverage = impl->coverage;
    std::vector<unsigned char> rgba(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    FontAtlas* atlas = this;
    glGenTextures(1, &atlas->textureId);
    glBindTexture(GL_TEXTURE_2D, atlas->textureId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize, atlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The coverage is empty from here on, so Upload can run only once per atlas.
    impl->coverage = {};
}

FontAtlas::~FontAtlas() {
    // An atlas that was only baked has no texture, and can be destroyed without a GL context.
    if (textureId) glDeleteTextures(1, &textureId);
}

float FontAtlas::LineHeight(float size) const {
    // Descent is negative below the baseline, so subtracting it adds its depth. With 1900, -500
    // and no line gap, size 32 gives 2400 * (64 / 2400) * 32 / 64 = 32.
    return static_cast<float>(impl->ascent - impl->descent + impl->lineGap) * impl->scale * size / bakeHeight;
}

float FontAtlas::Ascent(float size) const { return static_cast<float>(impl->ascent) * impl->scale * size / bakeHeight; }

float FontAtlas::Measure(std::string_view line, float size) const {
    float x = 0;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::uint32_t cp = NextCodepoint(line, i);
        // Zero stands for no character yet, as kerning applies only between two.
        if (previous) x += impl->Kern(previous, cp);
        x += impl->chars[GlyphIndex(cp)].xadvance;
        previous = cp;
    }
    return x * size / bakeHeight;
}

std::vector<std::string> FontAtlas::WrapLines(std::string_view text, float size, float wrapWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Running up to and including the end gives an empty text one empty line, and "a\n" the lines
    // "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0 || Measure(paragraph, size) <= wrapWidth) {
            lines.emplace_back(paragraph);
        } else {
            std::string current;
            std::size_t p = 0;
            while (p <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', p);
                if (space == std::string_view::npos) space = paragraph.size();
                const std::string_view word = paragraph.substr(p, space - p);
                const std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
                // Greedy filling: at 10 units a character and a wrapWidth of 50, "aa bb cc" breaks
                // before "cc", since "aa bb" is exactly 50 and still fits. The test for an empty
                // `current` lets an overlong word stand alone instead of first pushing a blank
                // line.
                if (!current.empty() && Measure(candidate, size) > wrapWidth) {
                    lines.push_back(current);
                    current = std::string(word);
                } else {
                    current = candidate;
                }
                p = space + 1;
            }
            // The loop pushes a line only when the next word overflows it, so the last one is
            // still waiting here.
            lines.push_back(current);
        }
        start = end + 1;
    }
    return lines;
}

void FontAtlas::LayOutLine(std::string_view line, float size, glm::vec2 origin, std::vector<GlyphQuad>& out) const {
    const float k = size / bakeHeight;
    float x = 0, y = 0;  // baked pixels, y down as stb_truetype has it
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < line.size();) {
        const std::uint32_t cp = NextCodepoint(line, i);
        if (previous) x += impl->Kern(previous, cp);
        stbtt_aligned_quad q;
        // Moves x on by the advance even for a glyph without pixels, so skipping a space below
        // still leaves its gap.
        stbtt_GetPackedQuad(impl->chars, atlasSize, atlasSize, GlyphIndex(cp), &x, &y, &q, 0);
        previous = cp;
        if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // a space
        GlyphQuad g;
        // Flipping y swaps the edges: at k = 0.5, a glyph from y0 = -48 to y1 = 2 spans -1 to 24
        // around the baseline.
        g.min = origin + glm::vec2(q.x0 * k, -q.y1 * k);
        g.max = origin + glm::vec2(q.x1 * k, -q.y0 * k);
        // Atlas rows run top down, so the quad's bottom edge samples t1.
        g.uvMin = {q.s0, q.t1};
        g.uvMax = {q.s1, q.t0};
        out.push_back(g);
    }
}

}  // namespace frontend
