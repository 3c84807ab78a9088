#include "frontend/gl/TextureCache.h"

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

GLuint MakeTexture(int w, int h, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = MakeTexture(1, 1, white);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries)
        if (entry.id) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &whiteTexture);
}

GLuint TextureCache::Get(const platform::Texture* texture) {
    if (!texture) return whiteTexture;
    Entry& entry = entries[texture];
    // A new texture at the address of a destroyed one starts afresh.
    if (entry.source.get() != texture) {
        if (entry.id) glDeleteTextures(1, &entry.id);
        entry = Entry{};
        entry.source = platform::Ref<const platform::Texture>(texture);
    }
    if (entry.failed) return whiteTexture;
    if (!entry.id || (texture->file.empty() && entry.revision != texture->revision())) Upload(entry, *texture);
    return entry.id ? entry.id : whiteTexture;
}

void TextureCache::Upload(Entry& entry, const platform::Texture& texture) {
    const std::string label = texture.name.empty() ? std::string("texture") : "texture '" + texture.name + "'";
    if (!texture.file.empty()) {
        const std::filesystem::path file = std::filesystem::path(contentFolder) / texture.file;
        int w = 0, h = 0, channels = 0;
        stbi_set_flip_vertically_on_load_thread(1);  // our pixels run bottom row first
        std::uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (!data) {
            platform::Log::Error("Cannot read the image of " + label + " from " + file.string() + ": " +
                                 stbi_failure_reason());
            entry.failed = true;
            return;
        }
        entry.id = MakeTexture(w, h, data);
        stbi_image_free(data);
        return;
    }
    const auto& pixels = texture.pixels();
    if (pixels.empty() || texture.width <= 0 || texture.height <= 0) {
        platform::Log::Error("Cannot draw " + label + ": it has no image");
        entry.failed = true;
        return;
    }
    if (!entry.id) {
        entry.id = MakeTexture(texture.width, texture.height, pixels.data());
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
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
