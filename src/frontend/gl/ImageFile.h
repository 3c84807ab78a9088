#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace frontend {

/// A PNG image decoded to RGBA8 with stb_image, for the texture cache. The
/// size is read from the header first, so a damaged one claiming a huge image is
/// refused before any memory is taken for it.
struct ImageFile {
    /// Sides up to this many pixels and up to this many pixels in all (a cube map is
    /// six faces stacked).
    static constexpr int longestSide = 16384;
    static constexpr std::int64_t mostPixels = 1 << 24;

    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, bottom row first unless read top first

    /// False, with `fault` saying in words what is wrong, when the bytes are not an
    /// image stb_image reads whole within the limits above. A PNG's chunks must match
    /// their checksums unless `checksums` is false (for the fuzz target, which could
    /// not get past them).
    bool Decode(std::span<const std::uint8_t> bytes, bool topRowFirst, std::string& fault, bool checksums = true);
    /// The same for a file; `fault` does not repeat its name.
    bool Load(const std::filesystem::path& file, bool topRowFirst, std::string& fault);
};

}  // namespace frontend
