// Feeds arbitrary bytes to the texture cache's image reader (PNG through
// stb_image). A refusal says why; what it accepts is within the size limits and has
// all its pixels. The PNG checksums are skipped, or no mutation would get past them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "frontend/gl/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    frontend::ImageFile image;
    std::string fault;
    const bool topRowFirst = size % 2 == 0;  // both ways the cache reads
    if (!image.Decode(std::span<const std::uint8_t>(data, size), topRowFirst, fault, false)) {
        if (fault.empty() || !image.rgba.empty()) __builtin_trap();
        return 0;
    }
    if (image.width < 1 || image.height < 1 || image.width > frontend::ImageFile::longestSide ||
        image.height > frontend::ImageFile::longestSide ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        __builtin_trap();
    return 0;
}
