#include "frontend/gl/ImageFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
// Our images are PNGs: stb_image's JPEG reader (2.27) reads past its tables and
// uninitialised memory on damaged files, so it is left out.
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace frontend {

namespace {

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The PNG's chunks as stb reads them, one after the other up to IEND. stb skips their
// checksums, so a PNG with damaged pixels would decode to noise: each chunk must be
// whole and (with `checksums`) match its checksum. stb also copies an empty first IDAT
// chunk from a null pointer, which a compiler may take as a promise that the pointer
// is not null. Empty when none of that is so.
std::string PngChunkFault(std::span<const std::uint8_t> bytes, bool checksums) {
    std::size_t at = 8;
    bool data = false;
    while (true) {
        // stb would grow its buffer to what a chunk claims before finding it cut.
        if (bytes.size() - at < 12) return "the file is cut short";
        const std::uint32_t length = U32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return "the file is cut short";
        const std::uint8_t* type = bytes.data() + at + 4;
        if (checksums && Crc32(type, length + 4u) != U32(type + 4 + length))
            return "its '" + std::string(reinterpret_cast<const char*>(type), 4) + "' chunk is damaged (checksum)";
        if (std::equal(type, type + 4, "IDAT")) {
            if (length == 0 && !data) return "its first IDAT chunk is empty";
            data = true;
        }
        if (std::equal(type, type + 4, "IEND")) return {};
        at += 12u + length;
    }
}

}  // namespace

bool ImageFile::Decode(std::span<const std::uint8_t> bytes, bool topRowFirst, std::string& fault, bool checksums) {
    width = height = 0;
    rgba.clear();
    if (bytes.empty()) {
        fault = "the file is empty";
        return false;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        fault = "the file is too large";
        return false;
    }
    static constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(pngSignature, pngSignature + 8, bytes.begin())) {
        fault = PngChunkFault(bytes, checksums);
        if (!fault.empty()) return false;
    }
    const auto size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        fault = std::string("not a PNG image (") + stbi_failure_reason() + ")";
        return false;
    }
    if (w < 1 || h < 1 || w > longestSide || h > longestSide || static_cast<std::int64_t>(w) * h > mostPixels) {
        fault = "its header gives a size of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    stbi_set_flip_vertically_on_load_thread(topRowFirst ? 0 : 1);
    std::uint8_t* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) {
        fault = std::string("damaged image (") + stbi_failure_reason() + ")";
        return false;
    }
    width = w, height = h;
    rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

bool ImageFile::Load(const std::filesystem::path& file, bool topRowFirst, std::string& fault) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fault = "cannot open it";
        return false;
    }
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    return Decode(bytes, topRowFirst, fault);
}

}  // namespace frontend
