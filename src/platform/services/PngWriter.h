#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

/// Writes 8-bit RGBA pixels to PNG files.
class PngWriter {
public:
    /// `rgba` holds width × height × 4 bytes, rows from the top unless `bottomUp`
    /// (as GL reads them back). Replaces an existing file. False, with an error
    /// logged, for a bad size or buffer, or when the file cannot be written.
    static bool Write(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
                      bool bottomUp = false);
};

}  // namespace platform
