#include "frontend/gl/ImageFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <fstream>
#include <iterator>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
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

// stb_image (2.27) fills a Huffman table with as many codes as a DHT segment counts,
// past its 256 places. Read here as stb reads it: true when one counts too many; the
// tables it defines are marked in `defined` [class][slot].
bool HuffmanTableOverflows(std::span<const std::uint8_t> bytes, std::size_t at, bool (&defined)[2][4]) {
    auto get = [&](std::size_t i) -> int { return i < bytes.size() ? bytes[i] : 0; };  // stb reads 0 past the end
    long left = (get(at) << 8 | get(at + 1)) - 2;
    at += 2;
    while (left > 0) {
        const int q = get(at);
        if (q >> 4 > 1 || (q & 15) > 3) return false;  // stb stops at this
        int codes = 0;
        for (int i = 1; i <= 16; ++i) codes += get(at + static_cast<std::size_t>(i));
        if (codes > 256) return true;
        defined[q >> 4][q & 15] = true;
        at += 17u + static_cast<std::size_t>(codes);
        left -= 17 + codes;
    }
    return false;
}

// A scan (its SOS segment at `at`) that decodes with a Huffman table never defined:
// stb would read the table's memory uninitialised. A progressive image's first DC
// scans use only DC tables, its AC scans only AC tables.
bool ScanUsesUndefinedTable(std::span<const std::uint8_t> bytes, std::size_t at, bool progressive,
                            const bool (&defined)[2][4]) {
    if (at + 3 > bytes.size()) return false;
    const std::size_t components = bytes[at + 2];
    const std::size_t tail = at + 3 + 2 * components;
    if (tail + 3 > bytes.size()) return false;  // stb finds it cut short
    const int start = bytes[tail], high = bytes[tail + 2] >> 4;
    const bool dc = !progressive || (start == 0 && high == 0), ac = !progressive || start != 0;
    for (std::size_t c = 0; c < components; ++c) {
        const int tables = bytes[at + 4 + 2 * c];
        if (tables >> 4 > 3 || (tables & 15) > 3) return false;  // stb refuses it
        if ((dc && !defined[0][tables >> 4]) || (ac && !defined[1][tables & 15])) return true;
    }
    return false;
}

// Every DHT segment of a JPEG stb could read, and every scan: the segments walked by
// their lengths and the coded data skipped to its next marker; where the walk loses
// its way, every marker-like FF C4 from there on.
std::string JpegFault(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    auto skipCodedData = [&](std::size_t at) {
        // In coded data an FF is followed by 00 (a stuffed byte) or a restart marker.
        while (at + 1 < size && !(bytes[at] == 0xFF && bytes[at + 1] != 0 && (bytes[at + 1] < 0xD0 || bytes[at + 1] > 0xD7)))
            ++at;
        return at;
    };
    const std::string tooMany = "a Huffman table of more than 256 codes";
    bool defined[2][4] = {};
    bool progressive = false;
    std::size_t at = 0;  // stb lets fill bytes come even before the start marker
    while (at < size) {
        if (bytes[at] != 0xFF) {
            bool ignored[2][4] = {};
            for (std::size_t i = at; i + 1 < size; ++i)
                if (bytes[i] == 0xFF && bytes[i + 1] == 0xC4 && HuffmanTableOverflows(bytes, i + 2, ignored)) return tooMany;
            return {};
        }
        while (at < size && bytes[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) return {};
        const std::uint8_t marker = bytes[at++];
        if (marker == 0xD9) return {};  // the end of the image: stb reads no further
        if (marker >= 0xD0 && marker <= 0xD7) {
            at = skipCodedData(at);
            continue;
        }
        if (marker == 0xD8 || marker == 0x01) continue;
        if (marker == 0xC4 && HuffmanTableOverflows(bytes, at, defined)) return tooMany;
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) progressive = marker == 0xC2;
        if (marker == 0xDA && ScanUsesUndefinedTable(bytes, at, progressive, defined))
            return "a scan uses a Huffman table the image never defines";
        if (at + 2 > size) return {};
        const std::size_t length = static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]);
        if (length < 2) return {};  // stb refuses it
        at += length;
        if (marker == 0xDA) at = skipCodedData(at);
    }
    return {};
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
    if (bytes[0] == 0xFF) {
        fault = JpegFault(bytes);
        if (!fault.empty()) return false;
    }
    const auto size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        fault = std::string("not a PNG or JPEG image (") + stbi_failure_reason() + ")";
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
