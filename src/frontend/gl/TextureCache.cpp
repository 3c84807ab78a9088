#include "frontend/gl/TextureCache.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

#include "platform/core/Log.h"

namespace frontend {

namespace {

void SetSampling(bool repeat) {
    if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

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
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy(rgba + static_cast<std::size_t>(y) * row, rgba + static_cast<std::size_t>(y + 1) * row,
                  out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * row));
    return out;
}

}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = MakeTexture(1, 1, white);
    std::uint8_t grey[6 * 4];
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
    Entry& entry = entries[texture];
    // A new texture at the address of a destroyed one starts afresh.
    if (entry.source.get() != texture) {
        if (entry.id) glDeleteTextures(1, &entry.id);
        entry = Entry{};
        entry.source = platform::Ref<const platform::Texture>(texture);
    }
    if (entry.failed) return entry;
    if (!entry.id || (texture->file.empty() && entry.revision != texture->revision())) Upload(entry, *texture);
    return entry;
}

void TextureCache::Upload(Entry& entry, const platform::Texture& texture) {
    const std::string label = texture.name.empty() ? std::string("texture") : "texture '" + texture.name + "'";
    if (!texture.file.empty()) {
        const std::filesystem::path file = std::filesystem::path(contentFolder) / texture.file;
        int w = 0, h = 0, channels = 0;
        // Our pixels run bottom row first; cube faces are read top first.
        stbi_set_flip_vertically_on_load_thread(texture.cube ? 0 : 1);
        std::uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!data) {
            platform::Log::Error("Cannot read the image of " + label + " from " + file.string() + ": " +
                                 stbi_failure_reason());
            entry.failed = true;
            return;
        }
        if (texture.cube && h != 6 * w) {
            platform::Log::Error("Cannot use the image of " + label + " as a cube map: it is " + std::to_string(w) +
                                 " x " + std::to_string(h) + ", not six square faces stacked");
            stbi_image_free(data);
            entry.failed = true;
            return;
        }
        entry.id = texture.cube ? MakeCube(w, data) : MakeTexture(w, h, data, texture.repeat);
        stbi_image_free(data);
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
        if (entry.id) glDeleteTextures(1, &entry.id);
        entry.id = MakeCube(texture.width, FlipRows(pixels.data(), texture.width, texture.height).data());
    } else if (!entry.id) {
        entry.id = MakeTexture(texture.width, texture.height, pixels.data(), texture.repeat);
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        SetSampling(texture.repeat);
    }
    entry.revision = texture.revision();
}

void TextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.source) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
