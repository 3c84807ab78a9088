// The universal shader's variants as they draw: lighting models, blending and cut-out,
// queue order and fog, with materials set up by the feature manager as the content is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/shader/ShaderFeatureManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "support/RenderFixture.h"

using platform::Color;
using testing_support::Rgba;

namespace {

using Utility = UniversalShaderUtility;
using Flags = Utility::FeatureFlags;

// Managed gives this same mask to each material, so differences in keywords between materials come
// from their other properties.
constexpr Flags allFlags = Flags::Color | Flags::MainTexture | Flags::NormalMap | Flags::CubeReflection;

// Describes materials by properties, lets the feature manager turn these into keywords, and checks
// the pixels that result. A test calls Managed, adds its own textures and numbers, and then calls
// SetUp, which has to come after the last property so that the keywords match. Objects then go
// into the scene, Frame draws it, and Clear empties it before another case. Textures and meshes
// stay with the fixture, because materials and renderers hold plain pointers to them.
class UniversalShaderRender : public testing_support::RenderFixture {
protected:
    /// A material of the shader described by its properties and set up by the manager.
    platform::Material& Managed(Utility::LightingMode light, Color color, Utility::BlendMode blend = Utility::BlendMode::Opaque) {
        // These are plain properties; the shader's keywords are not chosen until SetUp runs.
        platform::Material& m = MakeMaterial(color);
        m.SetInt("_LightMode", static_cast<int>(light));
        m.SetInt("_BlendMode", static_cast<int>(blend));
        m.SetInt("_FeatureMask", static_cast<int>(allFlags));
        m.SetInt("_LodLimit", 1000);
        return m;
    }
    void SetUp(platform::Material& m) {
        Utility::ShaderFeatureManager& manager = Utility::FeatureManager();
        manager.UpdateMaterialInstance(&m);
        manager.SetAllKeywords(&m);
    }
    platform::Texture& MakeTexture(int w, int h, const std::vector<Color>& colors) {
        // Held through a pointer, so the reference returned stays valid when later textures make
        // the vector grow.
        textures.push_back(std::make_unique<platform::Texture>());
        std::vector<std::uint8_t> rgba;
        for (const Color& c : colors)
            for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(std::lround(v * 255)));
        textures.back()->SetPixels(w, h, rgba);
        return *textures.back();
    }
    platform::Texture& SolidCube(Color c) {
        // Six faces of one texel each, stacked in a single column. With one colour on all of them,
        // the direction of a reflection does not affect the result.
        platform::Texture& t = MakeTexture(1, 6, std::vector<Color>(6, c));
        t.cube = true;
        return t;
    }
    platform::MeshRenderer& Sphere(platform::Material& material) {
        // The fixture's mesh list owns the sphere, and Box places it like any other mesh. At 20
        // pixels a unit its disc has a radius of 70 pixels around the middle.
        meshes.push_back(frontend::PrimitiveMeshes::Sphere(3.5f, 32, 48));
        return Box({0, 0, 0}, material, meshes.back().get());
    }
    /// A light from the upper right (+x), at 45 degrees.
    void SunFromTheRight() {
        platform::Node& n = CreateNode("Sun");
        // For a directional light the position matters only as the starting point for LookAt: the
        // light shines along (-1, -1, 0).
        n.setPosition({10, 10, 0});
        n.LookAt({0, 0, 0});
        n.AddComponent<platform::Light>();
    }
    void Clear() {
        // The camera and light go too, so each case has to create its own. Materials, meshes and
        // textures are not nodes and stay.
        for (auto& root : scene->roots()) platform::Destroy(root.get());
        Step();
    }
    /// The brightest green value over the sphere's disc.
    int MaxGreen() const {
        // The corners of this square reach past the disc, but the background there is black and
        // cannot raise the maximum.
        int best = 0;
        for (int y = 40; y < 160; ++y)
            for (int x = 40; x < 160; ++x) best = std::max(best, Pixel(x, y).g);
        return best;
    }

    // Materials and render settings point into this list, so entries are kept for the whole test,
    // across Clear.
    std::vector<std::unique_ptr<platform::Texture>> textures;
};

TEST_F(UniversalShaderRender, EachLightingModelShadesTheSameSphereInItsOwnWay) {
    using Light = Utility::LightingMode;
    // A low green share makes highlights easy to find: diffuse light alone gives at most 0.2 × 255
    // = 51, while a white highlight goes far above that.
    const Color paint{0.6f, 0.2f, 0.2f, 1};
    struct Shot {
        Rgba toward, away, centre;
        int maxGreen;
    };
    std::vector<Shot> shots;
    for (Light light : {Light::Unlit, Light::VertexLit, Light::Lambert, Light::BlinnPhong, Light::OrenNayar}) {
        TopCamera();
        SunFromTheRight();
        platform::Material& m = Managed(light, paint);
        // At zero roughness Oren-Nayar is the same as Lambert, so a high value is needed to tell
        // the two apart.
        m.SetFloat("_Roughness", 1.0f);
        SetUp(m);
        Sphere(m);
        Frame();
        // Points on the sphere (radius 3.5) where it faces the light, the viewer, and away.
        shots.push_back({PixelAt({2.4f, 2.4f, 0}), PixelAt({-2.4f, 2.4f, 0}), PixelAt({0, 3.5f, 0}), MaxGreen()});
        Clear();
    }
    // Shots are picked by position, so these names must follow the order of the list in the loop
    // above.
    const Shot &unlit = shots[0], &vertexLit = shots[1], &lambert = shots[2], &blinn = shots[3], &oren = shots[4];

    EXPECT_TRUE(Near(unlit.toward, paint) && Near(unlit.away, paint) && Near(unlit.centre, paint))
        << "unlit is flat: " << unlit.toward << unlit.away;
    // Blinn-Phong is left out because its highlight adds to the lit side; its dark side is
    // compared with Lambert's further down.
    for (const Shot* lit : {&vertexLit, &lambert, &oren}) {
        EXPECT_GT(lit->toward.r, lit->away.r + 30) << "darker away from the light: " << lit->toward << lit->away;
        EXPECT_NEAR(lit->away.r, 153 / 2, 8) << "the side turned away keeps the ambient half";
    }
    // The direction (2.4, 2.4, 0) is the direction to the light, so the cosine is 1 and the
    // ambient and direct halves add up to the full colour.
    EXPECT_TRUE(Near(lambert.toward, paint, 4)) << "facing the light shows the colour as it is: " << lambert.toward;
    EXPECT_NEAR(vertexLit.toward.r, lambert.toward.r, 6) << "per vertex, the same light on a smooth sphere";
    EXPECT_LE(lambert.maxGreen, 52) << "no highlight without specular";
    EXPECT_GT(blinn.maxGreen, lambert.maxGreen + 60) << "Blinn-Phong has a highlight";
    EXPECT_NEAR(blinn.away.r, lambert.away.r, 3) << "but the same diffuse away from the light";
    // The centre faces up, 45 degrees off the light. Lambert gives 0.5 + 0.5 × 0.71, about 0.85 of
    // the paint or 131 in red, and the rough model must be clearly away from that.
    EXPECT_GT(std::abs(oren.centre.r - lambert.centre.r), 10) << "rough diffuse differs: " << oren.centre << lambert.centre;
}

TEST_F(UniversalShaderRender, LambertOnFlatFacesMatchesTheirNormalAndStaysPerPixelOnCurves) {
    // A flat quad tilted 60 degrees from a light straight above, red at its left edge
    // and blue at its right: every pixel is its blend of the two at 0.5 + 0.5 cos 60.
    TopCamera();
    SunFromAbove();
    meshes.push_back(frontend::PrimitiveMeshes::Plane(4));
    platform::Mesh& quad = *meshes.back();
    // One colour per vertex, in vertex order: red on the left edge at -2 and blue on the right
    // edge at 2, with the blend between them left to interpolation.
    for (const glm::vec3& v : quad.vertices) quad.colors.push_back(v.x < 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    platform::MeshRenderer& tilted = Box({0, 0, 0}, MakeMaterial(Color::white()), &quad);
    tilted.node().setEulerAngles({0, 0, 60});
    Frame();
    for (float along : {-1.5f, -0.5f, 0.0f, 1.0f, 1.5f}) {
        // Share of the way from -2 to 2. At 1 it is 0.75, so with light at 0.75 the pixel should
        // be about 0.19 red and 0.56 blue.
        const float blue = (along + 2) / 4;
        // The point is given on the quad and carried through its rotation, so the sample stays on
        // the surface although the tilt halves its width on screen.
        const Rgba p = PixelAt(tilted.node().TransformPoint({along, 0, 0}));
        EXPECT_TRUE(Near(p, {0.75f * (1 - blue), 0, 0.75f * blue}, 4)) << along << ": " << p;
    }
    Clear();

    // A coarse smooth sphere: light worked out per pixel differs from per vertex
    // inside its big triangles.
    std::vector<std::vector<std::uint8_t>> pictures;
    // Two pictures of one scene that differ in the lighting mode alone, so any difference between
    // them comes from where the light is worked out.
    for (auto light : {Utility::LightingMode::Lambert, Utility::LightingMode::VertexLit}) {
        TopCamera();
        SunFromTheRight();
        platform::Material& m = Managed(light, {0.8f, 0.8f, 0.8f, 1});
        SetUp(m);
        // Far fewer divisions than Sphere uses. On a fine mesh the two ways of lighting nearly
        // agree and the test would show nothing.
        meshes.push_back(frontend::PrimitiveMeshes::Sphere(3.5f, 4, 6));
        Box({0, 0, 0}, m, meshes.back().get());
        Frame();
        pictures.push_back(pixels);
        Clear();
    }
    int largest = 0;
    for (std::size_t i = 0; i < pictures[0].size(); ++i)
        largest = std::max(largest, std::abs(pictures[0][i] - pictures[1][i]));
    // One channel of one pixel is enough: if Lambert were worked out per vertex here, the two
    // pictures would be nearly the same.
    EXPECT_GT(largest, 12) << "Lambert on a curved surface is lit per pixel";
}

TEST_F(UniversalShaderRender, CutOutAndTransparentMaterialsOverABackground) {
    using Blend = Utility::BlendMode;
    // Left half of the texture alpha 0.6, right half 0.2; the cut-out threshold is 0.5 unless set.
    struct Case {
        Blend blend;
        float cutoff;  // below 0: not set
        Color left, right;
    };
    const Color bg{0.0f, 0.0f, 1.0f, 1}, fg{1.0f, 0.0f, 0.0f, 1};
    // Ordinary blending over the background: at alpha 0.6 the result is 0.6 red and 0.4 blue.
    auto mix = [&](float a) { return Color{fg.r * a + bg.r * (1 - a), 0, fg.b * a + bg.b * (1 - a), 1}; };
    const std::vector<Case> cases = {
        {Blend::Opaque, -1, fg, fg},
        {Blend::Cutout, -1, fg, bg},
        {Blend::Cutout, 0.7f, bg, bg},
        {Blend::Fade, -1, mix(0.6f), mix(0.2f)},
        {Blend::Transparent, -1, mix(0.6f), mix(0.2f)},  // premultiplied in the shader
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blend " << static_cast<int>(c.blend) << " cutoff " << c.cutoff);
        TopCamera();
        SunFromAbove();
        // A blue floor that fills the view below the sheet, so a discarded or see-through pixel
        // shows blue and not the camera's background.
        Box({0, -2, 0}, MakeMaterial(bg), &BoxMesh({10, 1, 10}));
        platform::Material& m = Managed(Utility::LightingMode::Unlit, Color::white(), c.blend);
        m.SetTexture("_MainTex", &MakeTexture(4, 1, {{1, 0, 0, 0.6f}, {1, 0, 0, 0.6f}, {1, 0, 0, 0.2f}, {1, 0, 0, 0.2f}}));
        // A negative value leaves the property unset, which tests the default. At 0.7 both halves,
        // 0.6 and 0.2, fall below the threshold and vanish.
        if (c.cutoff >= 0) m.SetFloat("_Cutoff", c.cutoff);
        SetUp(m);
        Box({0, 0, 0}, m, &BoxMesh({8, 0.1f, 8}));
        Frame();
        // Both points lie half a unit inside the sheet's outer edges, far from the middle, where
        // the two alphas meet.
        const Rgba left = PixelAt({-3.5f, 0.05f, 0}), right = PixelAt({3.5f, 0.05f, 0});
        EXPECT_TRUE(Near(left, c.left, 4)) << left;
        EXPECT_TRUE(Near(right, c.right, 4)) << right;
        Clear();
    }
}

TEST_F(UniversalShaderRender, TransparentThingsAreDrawnAfterOpaqueOnesAndBackToFront) {
    TopCamera();
    SunFromAbove();
    platform::Material& nearRed = Managed(Utility::LightingMode::Unlit, {1, 0, 0, 0.5f}, Utility::BlendMode::Fade);
    platform::Material& farGreen = Managed(Utility::LightingMode::Unlit, {0, 1, 0, 0.5f}, Utility::BlendMode::Fade);
    SetUp(nearRed);
    SetUp(farGreen);
    // Created near first, so only sorting puts the far one first.
    Box({0, 2, 0}, nearRed, &BoxMesh({4, 0.1f, 4}));
    Box({0, 1, 0}, farGreen, &BoxMesh({4, 0.1f, 4}));
    // Created last, yet it must be drawn first, since the sheets above need it in the frame to
    // blend with.
    platform::Material& white = Managed(Utility::LightingMode::Unlit, Color::white());
    SetUp(white);
    Box({0, -1, 0}, white, &BoxMesh({6, 0.1f, 6}));
    Frame();
    // After green over white the pixel is (0.5, 1, 0.5); half red over that gives (0.75, 0.5,
    // 0.25).
    const Rgba p = Pixel(100, 100);
    // Green over white, then red over that (the other order would give 0.5, 0.75, 0.25).
    EXPECT_TRUE(Near(p, {0.75f, 0.5f, 0.25f}, 5)) << p;
}

TEST_F(UniversalShaderRender, TransparentThingsApartOnScreenShareACallAndOverlappingOnesKeepTheirOrder) {
    TopCamera();
    platform::Material& red = Managed(Utility::LightingMode::Unlit, {1, 0, 0, 0.5f}, Utility::BlendMode::Fade);
    platform::Material& green = Managed(Utility::LightingMode::Unlit, {0, 1, 0, 0.5f}, Utility::BlendMode::Fade);
    SetUp(red);
    SetUp(green);
    // Tints go with each instance, so two meshes make two kinds of draw.
    platform::Mesh& redSheet = BoxMesh({2, 0.1f, 2});
    platform::Mesh& greenSheet = BoxMesh({2, 0.1f, 2});
    // Back to front: red then green on the left and on the right, so each colour can be
    // one call; then red again over the left pair, which must come after its green.
    Box({-2.5f, 1, 0}, red, &redSheet);
    Box({-2.5f, 2, 0}, green, &greenSheet);
    Box({2.5f, 3, 0}, red, &redSheet);
    Box({2.5f, 4, 0}, green, &greenSheet);
    Box({-2.5f, 5, 0}, red, &redSheet);
    Frame();
    // The first two reds, both greens, then the last red. Taking that last one into the first call
    // would put it below the green and leave (0.375, 0.5, 0) on the left.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    // On the black background red gives (0.5, 0, 0), and green over it (0.25, 0.5, 0). On the left
    // the last red turns that into (0.625, 0.25, 0).
    EXPECT_TRUE(Near(PixelAt({2.5f, 4, 0}), {0.25f, 0.5f, 0})) << "green over red: " << PixelAt({2.5f, 4, 0});
    EXPECT_TRUE(Near(PixelAt({-2.5f, 5, 0}), {0.625f, 0.25f, 0})) << "red over green over red: " << PixelAt({-2.5f, 5, 0});
}

TEST_F(UniversalShaderRender, FogReachesItsColourWithDistanceAndDisableFogKeepsTheColour) {
    platform::Node& camNode = CreateNode("Camera");
    auto& camera = camNode.AddComponent<platform::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 60;
    camera.backgroundColor = Color::black();
    auto& settings = CreateNode("Look").AddComponent<platform::RenderSettings>();
    settings.fog = true;
    settings.fogColor = {0.2f, 0.8f, 0.4f, 1};
    // Fog grows in a straight line between these distances: none at 5, (30 - 10) / (50 - 10) = 0.5
    // at 30, and full at 80.
    settings.fogStartDistance = 10;
    settings.fogEndDistance = 50;
    const Color paint{1, 0, 0, 1};
    platform::Material& fogged = Managed(Utility::LightingMode::Unlit, paint);
    SetUp(fogged);
    platform::Material& clear = Managed(Utility::LightingMode::Unlit, paint);
    clear.SetFloat("_FogDisabled", 1);
    SetUp(clear);
    // Checked first, so that a keyword which was not set is told apart from a shader that ignores
    // it.
    ASSERT_TRUE(clear.IsKeywordEnabled("DISABLE_FOG"));
    // Wide walls facing the camera at 5, 30 and 80 units, each a strip of the view.
    auto wall = [&](float z, float x, platform::Material& m) {
        // Position and size grow with the distance, so a wall looks equally large at any depth.
        // Each spans 0.1 to either side of its x / z, here -0.3, 0 and 0.3, so none hides another.
        platform::MeshRenderer& r = Box({x * z, 0, z}, m, &BoxMesh({0.2f * z, 0.2f * z, 0.1f}));
        return &r;
    };
    wall(5, -0.3f, fogged);
    wall(30, 0, fogged);
    wall(80, 0.3f, fogged);
    // Moved below the fogged wall at the same depth, so that the keyword alone explains a
    // different colour.
    wall(80, 0.3f, clear)->node().setPosition({0.3f * 80, -0.3f * 80, 80});
    Frame();
    const Rgba nearWall = PixelAt({-1.5f, 0, 5}), midWall = PixelAt({0, 0, 30}), farWall = PixelAt({24, 0, 80});
    const Rgba clearWall = PixelAt({24, -24, 80});
    EXPECT_TRUE(Near(nearWall, paint)) << "before the fog starts: " << nearWall;
    // Half paint and half fog: (1, 0, 0) and (0.2, 0.8, 0.4) meet at (0.6, 0.4, 0.2).
    EXPECT_TRUE(Near(midWall, {0.6f, 0.4f, 0.2f}, 5)) << "half way into the fog: " << midWall;
    EXPECT_TRUE(Near(farWall, settings.fogColor)) << "beyond its end all fog: " << farWall;
    EXPECT_TRUE(Near(clearWall, paint)) << "DISABLE_FOG: " << clearWall;
}

TEST_F(UniversalShaderRender, ReflectionsShowTheCubeMapOrTheScenesSkyAndNormalMapsTiltTheLight) {
    TopCamera();
    SunFromTheRight();
    auto& settings = CreateNode("Look").AddComponent<platform::RenderSettings>();
    // Blue sky, green cube map and red paint: the colour seen on a box tells which of the three
    // was used.
    settings.skybox = &SolidCube({0, 0, 1, 1});
    platform::Material& mirror = Managed(Utility::LightingMode::Lambert, {1, 0, 0, 1});
    mirror.SetTexture("_Cube", &SolidCube({0, 1, 0, 1}));
    // Full reflectivity leaves nothing of the red paint, so the reflected colour can be compared
    // exactly.
    mirror.SetFloat("_Reflectivity", 1);
    SetUp(mirror);
    platform::Material& sky = Managed(Utility::LightingMode::Lambert, {1, 0, 0, 1});
    sky.SetInt("_ReflMode", 1);
    sky.SetFloat("_Reflectivity", 1);
    SetUp(sky);
    // A normal map tilting every normal toward +x, into the light.
    platform::Material& flat = Managed(Utility::LightingMode::Lambert, {1, 1, 1, 1});
    platform::Material& bumped = Managed(Utility::LightingMode::Lambert, {1, 1, 1, 1});
    // Texels map from 0..1 to -1..1, so this one is (0.7, 0, 0.7), a normal tilted by 45 degrees.
    bumped.SetTexture("_BumpMap", &MakeTexture(1, 1, {{0.85f, 0.5f, 0.85f, 1}}));
    SetUp(flat);
    SetUp(bumped);
    // The keyword comes from the texture being set; no test code switches it on.
    ASSERT_TRUE(bumped.IsKeywordEnabled("USE_BUMPMAP"));
    Box({-3, 0, 2.5f}, mirror, &BoxMesh({2, 1, 2}));
    Box({3, 0, 2.5f}, sky, &BoxMesh({2, 1, 2}));
    Box({-3, 0, -2.5f}, flat, &BoxMesh({2, 1, 2}));
    Box({3, 0, -2.5f}, bumped, &BoxMesh({2, 1, 2}));
    Frame();
    EXPECT_TRUE(Near(PixelAt({-3, 0.5f, 2.5f}), {0, 1, 0})) << PixelAt({-3, 0.5f, 2.5f});
    EXPECT_TRUE(Near(PixelAt({3, 0.5f, 2.5f}), {0, 0, 1})) << PixelAt({3, 0.5f, 2.5f});
    // The flat box gets 0.5 + 0.5 × 0.71, about 218, while the tilted normal faces the light and
    // comes close to 255.
    EXPECT_GT(PixelAt({3, 0.5f, -2.5f}).r, PixelAt({-3, 0.5f, -2.5f}).r + 20)
        << PixelAt({3, 0.5f, -2.5f}) << PixelAt({-3, 0.5f, -2.5f});
    EXPECT_EQ(renderer->stats().shaderVariants, 4) << "cube reflection, sky reflection, normal map, plain";
}

TEST_F(UniversalShaderRender, MaterialsWithTheSameKeywordsShareOneVariant) {
    TopCamera();
    SunFromAbove();
    platform::Material& a = Managed(Utility::LightingMode::Lambert, {1, 0, 0, 1});
    platform::Material& b = Managed(Utility::LightingMode::Lambert, {0, 1, 0, 1});
    platform::Material& c = Managed(Utility::LightingMode::Unlit, {0, 0, 1, 1});
    // The keywords are worked out for each material separately, so sharing depends on equal sets
    // and not on a shared material.
    for (platform::Material* m : {&a, &b, &c}) SetUp(*m);
    Box({-3, 0, 0}, a);
    Box({0, 0, 0}, b);
    Box({3, 0, 0}, c);
    Frame();
    // The first two differ in colour alone, which does not change the keywords, so they share a
    // variant; the unlit one needs a second.
    EXPECT_EQ(renderer->stats().shaderVariants, 2);
    EXPECT_TRUE(Near(PixelAt({-3, 1, 0}), {1, 0, 0}));
    EXPECT_TRUE(Near(PixelAt({0, 1, 0}), {0, 1, 0}));
}

}  // namespace
