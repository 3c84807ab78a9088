// Pictures of the game's car bodies drawn offscreen for the skin buttons: each shows
// its body in its own paint, framed in the middle of the picture, on the background.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "frontend/gl/GlPictureRenderer.h"
#include "game/GameTypes.h"
#include "game/vehicles/CarBodyMesh.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/Sprite.h"
#include "support/RenderFixture.h"

namespace {

// Draws bodies from the default content folder, so the four named files must have been built.
// Types are registered before any template is loaded.
class BodyPicture : public testing_support::RenderFixture {
protected:
    BodyPicture() { RegisterGameTypes(platform::TypeRegistry::Global()); }
    platform::AssetDatabase assets{platform::DefaultContentFolder()};
};

// Compares the three colour channels one by one and ignores alpha; a single channel that is too
// far off is enough to reject the match.
bool Close(const platform::Color& a, const platform::Color& b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

TEST_F(BodyPicture, EachBodyIsDrawnInItsPaintInTheMiddleOfItsPicture) {
    frontend::GlPictureRenderer pictures;
    const platform::Color background(0.14f, 0.19f, 0.36f, 1);
    for (const char* file : {"Hatchback", "SedanSilver", "SportsPurple", "Van"}) {
        SCOPED_TRACE(file);
        std::string why;
        // The cast gives null both when loading failed and when the asset is not a template, so
        // one check covers the two cases and `why` explains the first.
        auto templ = std::dynamic_pointer_cast<platform::Template>(
            assets.LoadForReference(std::string("bodies/") + file + ".json", why));
        ASSERT_TRUE(templ && templ->root()) << why;
        const CarBodyMesh* shell = nullptr;
        for (const CarBodyMesh* piece : templ->root()->GetComponentsInChildren<CarBodyMesh>(true))
            if (!shell && piece->part == CarBodyMesh::Part::BODY) shell = piece;
        ASSERT_NE(shell, nullptr);

        platform::Sprite picture;
        ASSERT_TRUE(pictures.Draw(*templ->root(), background, 128, 128, picture));
        ASSERT_EQ(picture.width, 128);
        ASSERT_EQ(picture.height, 128);
        int corners = 0, body = 0, painted = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const platform::Color c = picture.GetPixel(x, y);
                // True in the four 4 by 4 corner blocks, where x and y are each in 0 to 3 or 124
                // to 127. That makes 4 * 16 = 64 pixels, all of which must be background.
                const bool edge = (x < 4 || x > 123) && (y < 4 || y > 123);
                if (edge) corners += Close(c, background, 0.02f) ? 1 : 0;
                if (!Close(c, background, 0.02f)) ++body;
                // Lit or shaded, the paint keeps its hue: compare the colour's direction.
                const float length = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
                const platform::Color p = shell->paint;
                const float paintLength = std::sqrt(p.r * p.r + p.g * p.g + p.b * p.b);
                // This is the cosine of the angle between the two colours, which brightness does
                // not change: paint (0.8, 0.1, 0.1) seen at half strength as (0.4, 0.05, 0.05)
                // still gives 1. Nearly black pixels are skipped first, since their hue means
                // little and a zero length would divide by zero. Pixels near the background are
                // left out so that a bluish paint cannot be credited with them.
                if (length > 0.05f &&
                    (c.r * p.r + c.g * p.g + c.b * p.b) / (length * paintLength) > 0.995f && !Close(c, background, 0.05f))
                    ++painted;
            }
        EXPECT_EQ(corners, 4 * 16) << "the corners show the background";
        // Of 16384 pixels, more than 3276 must differ from the background and more than 819 must
        // carry the paint's hue. The second limit is lower because windows, wheels and highlights
        // need not match the paint.
        EXPECT_GT(body, 128 * 128 / 5) << "the body fills the picture";
        EXPECT_GT(painted, 128 * 128 / 20) << "much of it in the body's paint";
    }
}

}  // namespace
