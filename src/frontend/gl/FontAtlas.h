#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>

namespace frontend {

/// One glyph to draw: a rectangle in text units (y up, the first line's baseline
/// at 0) and its place in the atlas.
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

/// A TrueType font baked into one texture with stb_truetype (Latin-1, at a size
/// that mipmaps down well). The texture is white with the glyph coverage in alpha,
/// so text draws with the same shader as images.
class FontAtlas {
public:
    /// The default font file (DejaVu Sans, Debian's fonts-dejavu-core), bold or
    /// regular; empty when it is not installed.
    static std::filesystem::path FindDefaultFont(bool bold);
    /// Every default font file there is, in the order to try them: the game's own
    /// content/fonts/ first, then the system's.
    static std::vector<std::filesystem::path> DefaultFonts(bool bold);
    /// Null, with the reason in `error` (naming the file), when the file cannot be
    /// read or is not a sound TrueType font.
    static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& file, std::string& error);
    /// Checks and bakes a font held in memory, without a texture (GL is not touched):
    /// for measuring text, and for the fuzz target. `source` names it in `error`.
    /// `checksums` as TrueTypeCheck::Check has it.
    static std::unique_ptr<FontAtlas> Bake(std::vector<std::uint8_t> bytes, const std::string& source,
                                           std::string& error, bool checksums = true);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    GLuint texture() const { return textureId; }
    /// Distance between baselines at glyph height `size`.
    float LineHeight(float size) const;
    /// Ascent above the baseline at glyph height `size`.
    float Ascent(float size) const;
    /// Advance width of a line of UTF-8 text at `size`.
    float Measure(std::string_view line, float size) const;
    /// Splits `text` into lines at newlines and, when `wrapWidth` > 0, at spaces so
    /// that each line fits `wrapWidth` (a single word wider than that stays whole).
    std::vector<std::string> WrapLines(std::string_view text, float size, float wrapWidth) const;
    /// Appends the quads of one line whose baseline starts at `origin`.
    void LayOutLine(std::string_view line, float size, glm::vec2 origin, std::vector<GlyphQuad>& out) const;

private:
    FontAtlas() = default;
    /// Makes the texture from the baked coverage, which is let go of after.
    void Upload();
    struct Impl;
    std::unique_ptr<Impl> impl;
    GLuint textureId = 0;
};

}  // namespace frontend
