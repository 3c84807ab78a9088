#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace platform {
class AssetDatabase;
class Sprite;
class TypeRegistry;
}  // namespace platform

/// The interface's pictures: small PNG files drawn in code (rounded panels, a coin,
/// frames, an arrow, solid swatches) and the Sprite assets that name them, written
/// under `ui/` of the content folder. Tinted by each image's colour where they are white.
class UiPictures {
public:
    /// One picture to write: its file stem under ui/ and its pixels.
    struct Picture {
        std::string name;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // top row first
        /// The sprite's pivot in pixels from the lower-left; negative: the centre.
        float pivotX = -1;
        float pivotY = -1;
    };

    /// Writes every picture and its sprite asset; false, with a message in `error`.
    static bool Write(const std::string& contentFolder, const std::vector<Picture>& pictures,
                      const platform::TypeRegistry& registry, std::string& error);

    /// White rounded rectangle, corners of `radius` pixels, soft edges.
    static Picture Rounded(const std::string& name, int size, float radius, platform::Color color);
    /// A rounded border `thickness` wide with a clear inside.
    static Picture Frame(const std::string& name, int size, float radius, float thickness, platform::Color color);
    /// A capsule `width` × `height` with fully round ends: stretched over a button of
    /// about its shape, the ends stay round instead of turning into flat cuts.
    static Picture Pill(const std::string& name, int width, int height, platform::Color color);
    static Picture Disc(const std::string& name, int size, platform::Color color);
    /// A gold coin with a darker rim and a raised centre.
    static Picture Coin(const std::string& name, int size);
    /// A triangle pointing up (the off-screen arrow's rest direction).
    static Picture Arrow(const std::string& name, int size, platform::Color color);
    /// A five-pointed star, point up, with soft edges.
    static Picture Star(const std::string& name, int size, platform::Color color);

    /// A white pointing hand with a dark outline, index finger up; its pivot is the fingertip.
    static Picture Hand(const std::string& name);

    /// The sprite path of a picture: "ui/<name>.json".
    static std::string SpritePath(const std::string& name) { return "ui/" + name + ".json"; }
};
