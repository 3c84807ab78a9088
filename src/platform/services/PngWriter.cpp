/*
 * Checks the pixels, encodes them to PNG in memory and then hands the finished bytes to AtomicFile
 * in one call. Because nothing touches the target path before encoding has succeeded, a bad size,
 * a short buffer or an encoder failure leaves an existing image as it was.
 */
#include "platform/services/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Called by stb with encoded bytes; context is the vector Write passed in. It appends, so the
// result is right however many pieces the data comes in.
void Append(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}
}  // namespace

bool PngWriter::Write(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba,
                      bool bottomUp) {
    const std::string name = file.string();
    if (width <= 0 || height <= 0) {
        Log::Error("Cannot write " + name + ": image size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    // Widened before multiplying, so a large image does not overflow int. A 2x3 image has a stride
    // of 8 and needs 24 bytes; a longer buffer is accepted and its surplus ignored.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::size_t needed = stride * static_cast<std::size_t>(height);
    if (rgba.size() < needed) {
        Log::Error("Cannot write " + name + ": " + std::to_string(rgba.size()) + " bytes of pixels for a " +
                   std::to_string(width) + "x" + std::to_string(height) + " image, which needs " +
                   std::to_string(needed));
        return false;
    }
    const std::uint8_t* pixels = rgba.data();
    // Declared outside the branch because pixels may point into it until encoding is done.
    std::vector<std::uint8_t> flipped;
    if (bottomUp) {
        // Flipped here rather than with stb's global flip flag, which other writers would see.
        flipped.resize(needed);
        // With height 3, output row 0 comes from input row 2, row 1 from itself and row 2 from row
        // 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(flipped.data() + static_cast<std::size_t>(y) * stride,
                        pixels + static_cast<std::size_t>(height - 1 - y) * stride, stride);
        pixels = flipped.data();
    }
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, pixels, static_cast<int>(stride))) {
        Log::Error("Cannot write " + name + ": PNG encoding failed");
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(file, {reinterpret_cast<const char*>(png.data()), png.size()}, error)) {
        Log::Error("Cannot write " + name + ": " + error);
        return false;
    }
    return true;
}

}  // namespace platform
