#pragma once

#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "platform/content/DefaultContentFolder.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace frontend {

/// GL textures of the game's textures and sprites: generated pixels are uploaded
/// again when their revision changes, file images are read once from the content folder.
/// A texture that cannot be shown (no image, unreadable file) draws as white, with
/// one error per texture.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The GL texture of `texture`; the white texture for null or a cube map.
    GLuint Get(const platform::Texture* texture);
    /// The GL cube map of a cube `texture`; a plain grey cube for null, a flat image
    /// or one that cannot be shown.
    GLuint GetCube(const platform::Texture* texture);
    GLuint white() const { return whiteTexture; }
    /// Frees the textures of game textures that have been destroyed.
    void Sweep();
    /// The folder image files are relative to (default: the content the build made).
    void SetContentFolder(std::string folder) { contentFolder = std::move(folder); }
    const std::string& ContentFolder() const { return contentFolder; }

private:
    struct Entry {
        platform::Ref<const platform::Texture> source;
        GLuint id = 0;
        int revision = -1;
        bool failed = false;
    };
    Entry& EntryFor(const platform::Texture* texture);
    void Upload(Entry& entry, const platform::Texture& texture);

    std::unordered_map<const platform::Texture*, Entry> entries;
    GLuint whiteTexture = 0;
    GLuint greyCube = 0;
    std::string contentFolder = platform::DefaultContentFolder();
};

}  // namespace frontend
