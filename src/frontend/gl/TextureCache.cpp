/*
 * Keeps one GL texture per game texture, made the first time it is asked for. Get and GetCube go
 * through EntryFor, which finds or resets the entry and calls Upload when there is no GL texture
 * yet or generated pixels have a new revision. Upload takes pixels from an image file or from the
 * texture itself, and for flat, clamped images also records the plain area that PlainAreaOf later
 * hands out. A failure is remembered in the entry, and the white or grey fallback stands in for an
 * entry without a GL texture. All of it but the plain-area search and lookup needs the GL context
 * current.
 */
#include "frontend/gl/TextureCache.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/gl/ImageFile.h"
#include "platform/core/Log.h"

namespace frontend {

namespace {

// Works on the 2D texture bound now and must follow the upload of its pixels, because the mipmaps
// are generated from them. A repeating texture would keep mipmaps of its old image if this were
// not run again after new pixels.
void SetSampling(bool repeat) {
    if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

// Leaves the new texture bound to the active unit's 2D target, replacing whatever was bound there.
GLuint MakeTexture(int w, int h, const std::uint8_t* rgba, bool repeat = false) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetSampling(repeat);
    return id;
}

// Six square faces from an image `w` wide and 6 × w high, given top row first.
GLuint MakeCube(int w, const std::uint8_t* rgbaTopFirst) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The faces lie one after another in memory: with w = 2 a face takes 16 bytes, so face 3
    // starts at byte 48.
    const std::size_t faceBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(w) * 4;
    for (GLenum face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, w, w, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgbaTopFirst + face * faceBytes);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return id;
}

// Rows of an image reversed: our pixels run bottom row first, GL's cube faces top first.
std::vector<std::uint8_t> FlipRows(const std::uint8_t* rgba, int w, int h) {
    // Used on a whole strip of six faces, this reverses the order of the faces as well as the rows
    // in each, so the topmost face comes first and becomes positive X.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy(rgba + static_cast<std::size_t>(y) * row, rgba + static_cast<std::size_t>(y + 1) * row,
                  out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * row));
    return out;
}

}  // namespace

// Starts from the centre row's run of the centre colour and grows it into a band of rows. Null or
// empty images give an empty area.
PlainArea FindPlainArea(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width < 1 || height < 1) return {};
    const auto w = static_cast<std::size_t>(width);
    auto texel = [&](int x, int y) {
        std::uint32_t v;
        // Four bytes are compared as one value, so a texel that differs only in alpha counts as
        // another colour. Copying them avoids any demand on the alignment of `rgba`.
        std::memcpy(&v, rgba + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4, 4);
        return v;
    };
    const int cx = width / 2, cy = height / 2;
    const std::uint32_t colour = texel(cx, cy);
    // Each row's run of the centre colour through the centre column, or none.
    auto run = [&](int y, int& left, int& right) {
        // The outputs stay untouched when the row's centre texel differs, so they may be used only
        // after a true result.
        if (texel(cx, y) != colour) return false;
        left = right = cx;
        while (left > 0 && texel(left - 1, y) == colour) --left;
        while (right + 1 < width && texel(right + 1, y) == colour) ++right;
        return true;
    };
    int left = 0, right = 0;
    // The centre row always matches its own colour, so the result needs no check.
    run(cy, left, right);
    int bestArea = 0, best[4] = {0, 0, 0, 0};
    // Grow the band a row up and a row down at a time; the columns plain in every row
    // of it narrow as it grows, so keep the largest band seen.
    for (int y0 = cy, y1 = cy;;) {
        const int area = (y1 - y0 + 1) * (right - left + 1);
        // Growing can shrink the area: a centre row 10 columns wide has area 10, but adding one
        // row that is plain over only 3 of them gives 2 × 3 = 6, and the single row stays the
        // best.
        if (area > bestArea) bestArea = area, best[0] = left, best[1] = y0, best[2] = right, best[3] = y1;
        int l = 0, r = 0;
        bool grew = false;
        // Each run contains the centre column, so the narrowed range never becomes empty. A side
        // that meets another colour or the border stops, while the other may go on.
        if (y0 > 0 && run(y0 - 1, l, r)) --y0, left = std::max(left, l), right = std::min(right, r), grew = true;
        if (y1 + 1 < height && run(y1 + 1, l, r)) ++y1, left = std::max(left, l), right = std::min(right, r), grew = true;
        if (!grew) break;
    }
    // Linear filtering at texel coordinate s reads texels floor(s - 0.5) and the next:
    // both lie in the plain columns for s in [left + 0.5, right + 0.5]; at the image's
    // border the edge texel is repeated. Kept a little inside for rounding.
    constexpr float margin = 1.0f / 16;
    PlainArea area;
    // With a width of 8 and plain columns 2 to 5, u0 is 2.5625 / 8 = 0.3203 and u1 is 5.4375 / 8 =
    // 0.6797. A single plain column away from the borders gives u0 above u1, which
    // PlainArea::empty reports as empty.
    area.u0 = best[0] == 0 ? 0.0f : (static_cast<float>(best[0]) + 0.5f + margin) / static_cast<float>(width);
    area.v0 = best[1] == 0 ? 0.0f : (static_cast<float>(best[1]) + 0.5f + margin) / static_cast<float>(height);
    area.u1 = best[2] == width - 1 ? 1.0f : (static_cast<float>(best[2]) + 0.5f - margin) / static_cast<float>(width);
    area.v1 = best[3] == height - 1 ? 1.0f : (static_cast<float>(best[3]) + 0.5f - margin) / static_cast<float>(height);
    // Reading the bytes back in memory order gives red, green, blue and alpha on any byte order.
    const std::uint8_t* c = reinterpret_cast<const std::uint8_t*>(&colour);
    area.color = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
    return area;
}

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = MakeTexture(1, 1, white);
    std::uint8_t grey[6 * 4];
    // Every fourth byte is alpha and stays opaque; the others are mid grey. The 24 bytes make six
    // faces of one texel.
    for (int i = 0; i < 6 * 4; ++i) grey[i] = i % 4 == 3 ? 255 : 128;
    greyCube = MakeCube(1, grey);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries)
        if (entry.id) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &greyCube);
}

GLuint TextureCache::Get(const platform::Texture* texture) {
    if (!texture || texture->cube) return whiteTexture;
    Entry& entry = EntryFor(texture);
    return entry.id ? entry.id : whiteTexture;
}

GLuint TextureCache::GetCube(const platform::Texture* texture) {
    if (!texture || !texture->cube) return greyCube;
    Entry& entry = EntryFor(texture);
    return entry.id ? entry.id : greyCube;
}

TextureCache::Entry& TextureCache::EntryFor(const platform::Texture* texture) {
    // A texture met for the first time gets a blank entry here, which then passes through the
    // reset below and receives its source.
    Entry& entry = entries[texture];
    // A new texture at the address of a destroyed one starts afresh.
    if (entry.source.get() != texture) {
        if (entry.id) glDeleteTextures(1, &entry.id);
        entry = Entry{};
        entry.source = platform::Ref<const platform::Texture>(texture);
    }
    // Tested before the revision, so a failed texture is neither tried again nor logged again
    // while the same object lives, even if its pixels change.
    if (entry.failed) return entry;
    // The revision counts only for generated pixels; a file image is uploaded once and kept.
    if (!entry.id || (texture->file.empty() && entry.revision != texture->revision())) Upload(entry, *texture);
    return entry;
}

void TextureCache::Upload(Entry& entry, const platform::Texture& texture) {
    const std::string label = texture.name.empty() ? std::string("texture") : "texture '" + texture.name + "'";
    if (!texture.file.empty()) {
        const std::filesystem::path file = std::filesystem::path(contentFolder) / texture.file;
        // Our pixels run bottom row first; cube faces are read top first.
        ImageFile image;
        std::string fault;
        if (!image.Load(file, texture.cube, fault)) {
            // Drawn plain white (or grey for a cube map) instead.
            platform::Log::Error("Cannot read the image of " + label + " from " + file.string() + ": " + fault);
            entry.failed = true;
            return;
        }
        const int w = image.width, h = image.height;
        // An image 64 wide must be 384 high. MakeCube reads six faces of w × w without knowing the
        // height, so this has to be settled first.
        if (texture.cube && h != 6 * w) {
            platform::Log::Error("Cannot use the image of " + label + " as a cube map: it is " + std::to_string(w) +
                                 " x " + std::to_string(h) + ", not six square faces stacked");
            entry.failed = true;
            return;
        }
        const std::uint8_t* data = image.rgba.data();
        entry.id = texture.cube ? MakeCube(w, data) : MakeTexture(w, h, data, texture.repeat);
        // The plain area holds only for linear filtering without mipmaps, and repeating textures
        // are drawn with them, so they get none.
        entry.plain = texture.cube || texture.repeat ? PlainArea{} : FindPlainArea(data, w, h);
        return;
    }
    const auto& pixels = texture.pixels();
    if (pixels.empty() || texture.width <= 0 || texture.height <= 0) {
        platform::Log::Error("Cannot draw " + label + ": it has no image");
        entry.failed = true;
        return;
    }
    if (texture.cube) {
        if (texture.height != 6 * texture.width) {
            platform::Log::Error("Cannot use " + label + " as a cube map: it is not six square faces stacked");
            entry.failed = true;
            return;
        }
        // A changed cube gets a new GL texture, while a flat one below keeps its id. Callers
        // should therefore ask GetCube again instead of holding on to an id.
        if (entry.id) glDeleteTextures(1, &entry.id);
        entry.id = MakeCube(texture.width, FlipRows(pixels.data(), texture.width, texture.height).data());
    } else if (!entry.id) {
        entry.id = MakeTexture(texture.width, texture.height, pixels.data(), texture.repeat);
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Specifying the whole image again lets the new pixels have another size under the same
        // id.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        SetSampling(texture.repeat);
    }
    const bool sized = pixels.size() == static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
    entry.plain = texture.cube || texture.repeat || !sized ? PlainArea{} : FindPlainArea(pixels.data(), texture.width, texture.height);
    // Recorded only after an upload, so EntryFor leaves the texture alone until its revision moves
    // again.
    entry.revision = texture.revision();
}

PlainArea TextureCache::PlainAreaOf(const platform::Texture* texture) const {
    const auto found = entries.find(texture);
    // Only looks up and never uploads, so a texture not yet fetched gives an empty area. Comparing
    // the source keeps a new texture at a reused address from getting the old one's area.
    if (found == entries.end() || found->second.source.get() != texture || !found->second.id) return {};
    return found->second.plain;
}

void TextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.source) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            // Erasing returns the next entry, so the iterator is advanced by hand only when the
            // entry stays.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
