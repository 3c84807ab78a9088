#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Color.h"

namespace platform {

/// An image the frontend uploads and samples: either a file under content/ or
/// pixels generated in code. Sprites and material texture properties use it.
class Texture : public Asset {
public:
    /// Size in pixels; set by the content for file images, by SetPixels otherwise.
    int width = 0;
    int height = 0;
    /// Image file relative to content/; empty for generated pixels.
    std::string file;
    /// A cube map: the image holds six square faces stacked from its top down in the
    /// order +x, -x, +y, -y, +z, -z. Side faces are drawn as seen from inside with the
    /// world's up at their top; +y has -z at its top edge, -y has +z there.
    bool cube = false;
    /// Tiles beyond 0..1 (and is filtered from smaller copies when seen from afar);
    /// otherwise its edges stretch on.
    bool repeat = false;

    /// RGBA, 8 bits per channel, `width` × `height` × 4 bytes, bottom row first;
    /// empty for a file image.
    const std::vector<std::uint8_t>& pixels() const { return pixelData; }
    /// Replaces the pixels; refused (false, error logged) unless `rgba` holds exactly
    /// w × h × 4 bytes and both sides are positive.
    bool SetPixels(int w, int h, std::vector<std::uint8_t> rgba);
    /// Fills a generated image of the given size with one colour.
    void Fill(int w, int h, const Color& color);
    /// The pixel at (x, y) from the bottom-left; clear for a file image or outside.
    Color GetPixel(int x, int y) const;
    /// Counts pixel changes, so the frontend knows when to upload again.
    int revision() const { return revisionCount; }
    bool hasImage() const { return !file.empty() || !pixelData.empty(); }

private:
    std::vector<std::uint8_t> pixelData;
    int revisionCount = 0;
};

}  // namespace platform
