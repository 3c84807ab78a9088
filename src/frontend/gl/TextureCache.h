#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "platform/content/DefaultContentFolder.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace frontend {

/// The middle of an image where it is one colour: the texture coordinates at which
/// linear filtering reads that colour alone. Drawn without sampling, a panel stretched
/// over a third of the screen costs a software renderer far less and looks the same.
struct PlainArea {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    platform::Color color;
    bool empty() const { return u1 <= u0 || v1 <= v0; }
};

/// The widest band of rows through the image's centre texel that share its colour
/// over one run of columns: empty for an image whose middle is not plain. `rgba` holds
/// `width` × `height` pixels, four bytes each.
PlainArea FindPlainArea(const std::uint8_t* rgba, int width, int height);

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
    /// Where `texture` (drawn by `Get` before) is plain; empty when it is nowhere, or
    /// repeats, or could not be read.
    PlainArea PlainAreaOf(const platform::Texture* texture) const;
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
        PlainArea plain;
    };
    Entry& EntryFor(const platform::Texture* texture);
    void Upload(Entry& entry, const platform::Texture& texture);

    std::unordered_map<const platform::Texture*, Entry> entries;
    GLuint whiteTexture = 0;
    GLuint greyCube = 0;
    std::string contentFolder = platform::DefaultContentFolder();
};

}  // namespace frontend
