// Images read for textures: a damaged PNG (or anything else) is refused with a reason,
// never decoded to noise, and never read past its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "frontend/gl/ImageFile.h"
#include "frontend/gl/TextureCache.h"
#include "platform/render/Texture.h"
#include "platform/services/PngWriter.h"
#include "support/RenderFixture.h"
#include "support/TempDataFolder.h"

using frontend::ImageFile;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

TEST(ImageFile, RefusesDamagedImagesAndReadsAWholeOne) {
    testing_support::TempDataFolder folder;
    const int w = 64, h = 32;
    Bytes pixels(static_cast<std::size_t>(w) * h * 4);
    std::mt19937 random(5);
    for (auto& p : pixels) p = static_cast<std::uint8_t>(random());  // incompressible: a long IDAT
    ASSERT_TRUE(platform::PngWriter::Write(folder.path() / "a.png", w, h, pixels));
    std::ifstream in(folder.path() / "a.png", std::ios::binary);
    const Bytes intact(std::istreambuf_iterator<char>(in), {});

    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
        bool checksums;
    };
    const Damage damages[] = {
        {"empty", [](Bytes& b) { b.clear(); }, true},
        {"random bytes", [](Bytes& b) { std::mt19937 r(4);
             for (auto& x : b) x = static_cast<std::uint8_t>(r()); }, true},
        {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, true},
        {"200 flipped bytes", [](Bytes& b) {
             std::mt19937 r(9);
             for (int i = 0; i < 200; ++i) b[8 + r() % (b.size() - 8)] ^= static_cast<std::uint8_t>(1 + r() % 255);
         }, true},
        {"one flipped pixel byte", [](Bytes& b) { b[b.size() / 2] ^= 1; }, true},
        // The header's own claims, as if its checksum had been redone.
        {"a huge size", [](Bytes& b) { Put32(b, 16, 100000); Put32(b, 20, 100000); }, false},
        {"pixels cut short", [](Bytes& b) { b.resize(b.size() / 2); }, false},
        {"a chunk claiming 2 GB", [](Bytes& b) { Put32(b, 33, 0x7FFFFF00); }, false},  // stb took the memory first
        {"an empty first IDAT", [](Bytes& b) {  // stb copied it from a null pointer
             const std::uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
             b.insert(b.begin() + 33, empty, empty + 12);  // after the signature and IHDR
         }, true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes bytes = intact;
        damage.apply(bytes);
        ImageFile image;
        std::string fault;
        EXPECT_FALSE(image.Decode(bytes, false, fault, damage.checksums));
        EXPECT_FALSE(fault.empty());
        EXPECT_TRUE(image.rgba.empty());
    }
    ImageFile image;
    std::string fault;
    // JPEGs are not read (stb's reader went past its Huffman tables on damaged ones).
    const std::uint8_t jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xFF, 0xD9};
    EXPECT_FALSE(image.Decode(jpeg, true, fault));
    EXPECT_NE(fault.find("not a PNG"), std::string::npos) << fault;

    ASSERT_TRUE(image.Load(folder.path() / "a.png", true, fault)) << fault;
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.rgba, pixels);
    EXPECT_FALSE(image.Load(folder.path() / "missing.png", true, fault));
}

class DamagedTexture : public testing_support::RenderFixture {};

// The texture of a damaged image is drawn plain white, with one error naming the file.
TEST_F(DamagedTexture, IsRefusedInALineAndDrawnPlain) {
    testing_support::TempDataFolder folder;
    std::ofstream(folder.path() / "Panel.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not the rest of it";
    frontend::TextureCache cache;
    cache.SetContentFolder(folder.path().string());
    platform::Texture texture;
    texture.file = "Panel.png";
    log.Clear();
    EXPECT_EQ(cache.Get(&texture), cache.white());
    EXPECT_EQ(cache.Get(&texture), cache.white());  // refused once, not again every frame
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find((folder.path() / "Panel.png").string()), std::string::npos) << log.Errors()[0];
}

}  // namespace
