/*
 * Stores generated RGBA images and reads single pixels back. Fill builds its buffer and hands it
 * to SetPixels, the one place that changes size, bytes and revision together, so a refused call
 * leaves the previous image and revision as they were.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace platform {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

bool Texture::SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
    // The sign tests come first because a negative side would become huge as size_t; multiplying
    // in size_t keeps large sides from overflowing int.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        Log::Error("Texture '" + name + "': SetPixels needs " + std::to_string(w) + " x " + std::to_string(h) +
                       " x 4 bytes, got " + std::to_string(rgba.size()),
                   this);
        return false;
    }
    width = w;
    height = h;
    pixelData = std::move(rgba);
    ++revisionCount;
    return true;
}

void Texture::Fill(int w, int h, const Color& color) {
    if (w <= 0 || h <= 0) {
        SetPixels(w, h, {});
        return;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::uint8_t px[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = px[i % 4];
    SetPixels(w, h, std::move(rgba));
}

Color Texture::GetPixel(int x, int y) const {
    // A file image can have a size but no bytes, so the bounds tests alone would not protect the
    // read.
    if (pixelData.empty() || x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // In an image 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixelData[i] / 255.0f, pixelData[i + 1] / 255.0f, pixelData[i + 2] / 255.0f, pixelData[i + 3] / 255.0f};
}

}  // namespace platform
