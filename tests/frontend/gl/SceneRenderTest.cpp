// The 3D renderer's output, checked pixel by pixel on a surfaceless EGL context.
#include <gtest/gtest.h>

#include "platform/core/Invariant.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailEmitter.h"
#include "support/RenderFixture.h"

using platform::Color;
using testing_support::Rgba;

namespace {

// Frames are drawn offscreen and judged by reading pixels back: PixelAt takes a world position,
// Pixel a column and row. Each test builds its own camera, light and objects, and a test that
// draws several scenes in a loop must empty the scene before the next pass.
class SceneRender : public testing_support::RenderFixture {};

TEST_F(SceneRender, BoxFacingTheLightShowsItsMaterialColourOnTheBackground) {
    TopCamera();
    SunFromAbove();
    Box({0, 0, 0}, MakeMaterial({0.8f, 0.3f, 0.1f}));
    Frame();
    EXPECT_TRUE(Near(PixelAt({0, 1, 0}), {0.8f, 0.3f, 0.1f})) << PixelAt({0, 1, 0});
    // The box covers -1 to 1 and the view reaches 5 units each way, so 3.5 lies off the box but
    // still inside the image.
    EXPECT_TRUE(Near(PixelAt({3.5f, 0, 3.5f}), Color::black())) << PixelAt({3.5f, 0, 3.5f});
    EXPECT_EQ(renderer->stats().drawCalls, 1);
}

TEST_F(SceneRender, OfTwoEqualSurfacesInOnePlaceTheOneLaterInTheSceneShowsWhereverTheirMeshesLie) {
    for (bool laterMeshMadeFirst : {false, true}) {
        SCOPED_TRACE(laterMeshMadeFirst ? "later mesh made first" : "earlier mesh made first");
        // Two copies of one quad: in memory in one order or the other, in the scene red then green.
        std::unique_ptr<platform::Mesh> first, second;
        // Only the order of allocation changes between passes. A renderer that sorted equal
        // surfaces by mesh address could pass one order by luck, but hardly both.
        if (laterMeshMadeFirst) {
            second = frontend::PrimitiveMeshes::Plane(4);
            first = frontend::PrimitiveMeshes::Plane(4);
        } else {
            first = frontend::PrimitiveMeshes::Plane(4);
            second = frontend::PrimitiveMeshes::Plane(4);
        }
        TopCamera();
        SunFromAbove();
        Box({0, 0, 0}, MakeMaterial(Color::red()), first.get());
        Box({0, 0, 0}, MakeMaterial(Color::green()), second.get());
        Frame();
        EXPECT_TRUE(Near(PixelAt({0, 0, 0}), Color::green())) << PixelAt({0, 0, 0});
        // Box was given raw pointers to meshes owned by this pass, so the objects have to be gone
        // before the unique_ptrs leave scope. Clearing the roots also keeps the old camera and
        // light out of the next pass.
        for (auto& root : scene->roots()) platform::Destroy(root.get());
        Step();
    }
}

TEST_F(SceneRender, AMeshEditedWithoutANewVersionStopsTheNextFrameInDebugBuilds) {
    if (!platform::kDeepChecks) GTEST_SKIP() << "the renderer checks its caches in Debug builds only";
    // A child of its own, with a context of its own: a forked GL driver may hang.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TopCamera();
    SunFromAbove();
    std::unique_ptr<platform::Mesh> mesh = frontend::PrimitiveMeshes::Plane(4);
    Box({0, 0, 0}, MakeMaterial(Color::white()), mesh.get());
    Frame();
    mesh->vertices[0].y += 1.0f;
    mesh->MarkModified();
    Frame();  // an edit that says so is uploaded again
    // The statement runs in a child process, so the unannounced edit never reaches the parent's
    // mesh. In the threadsafe style the child runs this test again from its start, repeating the
    // setup and both good frames before it gets here.
    EXPECT_DEATH(
        {
            mesh->vertices[1].y += 1.0f;
            Frame();
        },
        "a drawn mesh was edited without MarkModified");
}

TEST_F(SceneRender, SurfacesTurnedFromTheLightKeepOnlyTheAmbientShare) {
    TopCamera();
    platform::Light& sun = SunFromAbove();
    sun.node().setEulerAngles({-90, 0, 0});  // shining up: the top face gets none of it
    Box({0, 0, 0}, MakeMaterial(Color::white()));
    Frame();
    const Rgba top = PixelAt({0, 1, 0});
    // White under full light would read 255. About half of that remains when the sun adds nothing,
    // which is the ambient share.
    EXPECT_NEAR(top.r, 128, 3);
    EXPECT_EQ(top.r, top.g);
}

TEST_F(SceneRender, OutlineDrawsABandOfItsColourAroundTheSilhouetteOnlyWhileEnabled) {
    struct Case {
        bool add, enabled;
        bool band;
    };
    // The third case tells a disabled outline from a missing one: the component is there with its
    // colour and width set, yet must draw nothing.
    for (Case c : {Case{false, false, false}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "outline added " << c.add << ", enabled " << c.enabled);
        TopCamera();
        SunFromAbove();
        platform::MeshRenderer& box = Box({0, 0, 0}, MakeMaterial({0.1f, 0.6f, 0.2f}));
        if (c.add) {
            auto& outline = box.node().AddComponent<platform::Outline>();
            outline.color = Color::red();
            outline.width = 4;
            outline.setEnabled(c.enabled);
        }
        Frame();
        // The box spans -1..1 of a 10-unit view: pixels 80..120. Two pixels out lies in the band.
        const Rgba outside = Pixel(122, 100);
        EXPECT_EQ(Near(outside, Color::red()), c.band) << outside;
        EXPECT_TRUE(Near(Pixel(100, 100), {0.1f, 0.6f, 0.2f})) << "the body keeps its colour";
        // Ten units over 200 pixels put the box's edge at column 120. A band 4 wide ends near 124,
        // well short of 130.
        EXPECT_TRUE(Near(Pixel(130, 100), Color::black())) << "the band is only a few pixels wide";
        for (auto& root : scene->roots()) platform::Destroy(root.get());
        Step();
    }
}

TEST_F(SceneRender, BoxesSharingAMeshAreOneDrawCallEachWithItsOwnColour) {
    TopCamera(20);
    SunFromAbove();
    platform::Mesh& mesh = BoxMesh({1, 1, 1});
    platform::Material& shared = MakeMaterial(Color::white());
    const Color colors[] = {Color::red(), {0, 0, 1, 1}, Color::green()};
    for (int i = 0; i < 90; ++i) {
        // Nine columns and ten rows, 2 units apart: i = 13 gives column 4 and row 1, so x = 0 and
        // z = -7. The grid stays within the 20-unit view, and boxes 1 unit wide leave gaps between
        // them.
        const float x = static_cast<float>(i % 9) * 2 - 8, z = static_cast<float>(i / 9) * 2 - 9;
        platform::MeshRenderer& r = Box({x, 0, z}, shared, &mesh);
        // The colour is set through the renderer's own material(), so it changes this box and not
        // the other 89 that were given the same shared material.
        r.material()->setColor(colors[i % 3]);
    }
    Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().objects, 90);
    // The first three boxes, i = 0, 1 and 2, take the three colours in turn. One draw call that
    // used a single colour for the whole batch would fail here.
    EXPECT_TRUE(Near(PixelAt({-8, 0.5f, -9}), Color::red())) << PixelAt({-8, 0.5f, -9});
    EXPECT_TRUE(Near(PixelAt({-6, 0.5f, -9}), {0, 0, 1, 1})) << PixelAt({-6, 0.5f, -9});
    EXPECT_TRUE(Near(PixelAt({-4, 0.5f, -9}), Color::green())) << PixelAt({-4, 0.5f, -9});
}

TEST_F(SceneRender, SkinnedMeshIsDrawnWithItsBlendShapesApplied) {
    TopCamera();
    SunFromAbove();
    platform::Mesh& mesh = BoxMesh();
    // A shape that moves the whole box 3 units along +x at full weight.
    mesh.AddBlendShape("Shift", std::vector<glm::vec3>(mesh.vertices.size(), glm::vec3(3, 0, 0)));
    platform::Node& n = CreateNode("Car");
    auto& skinned = n.AddComponent<platform::SkinnedMeshRenderer>();
    skinned.sharedMesh = &mesh;
    skinned.setSharedMaterial(&MakeMaterial(Color::white()));
    Frame();
    EXPECT_TRUE(Near(PixelAt({0, 1, 0}), Color::white()));
    skinned.SetBlendShapeWeight(0, 100);
    Frame();
    // At full weight the box covers x from 2 to 4, so its old centre shows the background.
    EXPECT_TRUE(Near(PixelAt({0, 1, 0}), Color::black())) << PixelAt({0, 1, 0});
    EXPECT_TRUE(Near(PixelAt({3, 1, 0}), Color::white())) << PixelAt({3, 1, 0});
    skinned.SetBlendShapeWeight(0, 50);
    Frame();
    // Half weight shifts the box by 1.5, to cover 0.5 to 2.5. The point at -0.8 was inside the
    // unshifted box and must now be empty.
    EXPECT_TRUE(Near(PixelAt({1.5f, 1, 0}), Color::white())) << "weights between are applied in proportion";
    EXPECT_TRUE(Near(PixelAt({-0.8f, 1, 0}), Color::black())) << PixelAt({-0.8f, 1, 0});
}

TEST_F(SceneRender, EditedMeshIsUploadedAgain) {
    TopCamera();
    SunFromAbove();
    platform::MeshRenderer& box = Box({0, 0, 0}, MakeMaterial(Color::white()));
    Frame();
    // This first frame matters: it makes the renderer take up the original vertices, so the second
    // frame can only pass if they are replaced.
    ASSERT_TRUE(Near(PixelAt({0, 1, 0}), Color::white()));
    for (auto& v : box.mesh->vertices) v.x += 3;
    box.mesh->MarkModified();
    Frame();
    EXPECT_TRUE(Near(PixelAt({0, 1, 0}), Color::black()));
    EXPECT_TRUE(Near(PixelAt({3, 1, 0}), Color::white()));
}

TEST_F(SceneRender, TrailLeavesARibbonOfItsColourAlongThePathDriven) {
    TopCamera();
    platform::Node& wheel = CreateNode("Wheel");
    wheel.setPosition({-4, 0, -2});
    auto& trail = wheel.AddComponent<platform::TrailEmitter>();
    // The early part of the path has to outlast all 17 steps, because the check at x = -2 looks at
    // it after the wheel has moved on.
    trail.time = 10;
    trail.startWidth = trail.endWidth = 0.6f;
    trail.startColor = trail.endColor = {1, 1, 0, 1};
    // The wheel goes from x = -4 to 4 in half-unit moves, with a Step after each so the emitter
    // sees every position and not just the last.
    for (int i = 0; i <= 16; ++i) {
        wheel.setPosition({-4 + 0.5f * static_cast<float>(i), 0, -2});
        Step();
    }
    Frame();
    EXPECT_TRUE(Near(PixelAt({-2, 0, -2}), {1, 1, 0, 1})) << PixelAt({-2, 0, -2});
    EXPECT_TRUE(Near(PixelAt({3, 0, -2}), {1, 1, 0, 1})) << PixelAt({3, 0, -2});
    // A width of 0.6 around z = -2 reaches only from -2.3 to -1.7.
    EXPECT_TRUE(Near(PixelAt({-2, 0, -1}), Color::black())) << "the ribbon is only its width wide";
    EXPECT_TRUE(Near(PixelAt({4.8f, 0, -2}), Color::black())) << "nothing ahead of the wheel";
}

TEST_F(SceneRender, TransparentMaterialBlendsOverWhatIsBehindIt) {
    TopCamera();
    SunFromAbove();
    Box({0, 0, 0}, MakeMaterial(Color::white()));
    platform::Material& glass = MakeMaterial({1, 0, 0, 0.5f});
    glass.renderQueue = 3000;
    Box({0, 3, 0}, glass, &BoxMesh({1, 0.2f, 1}));
    Frame();
    // Half red over white keeps red at 255 and halves green and blue to about 128. The probe is on
    // top of the panel, whose 0.2 thickness ends at 3.1.
    const Rgba p = PixelAt({0, 3.1f, 0});
    EXPECT_NEAR(p.r, 255, 3);
    EXPECT_NEAR(p.g, 128, 4);
    EXPECT_NEAR(p.b, 128, 4);
}

TEST_F(SceneRender, OverlappingShadowsDrawInOneCallPerShapeAndDarkenAlike) {
    TopCamera();
    SunFromAbove();
    Box({0, 0, 0}, MakeMaterial(Color::white()));
    platform::Material& shadow = MakeMaterial({0, 0, 0, 0.35f});
    // Unlit black at 35 % multiplies what lies behind by 0.65 and adds nothing, so the result
    // doesn't depend on the order of the layers. That is what allows equal shapes to be drawn
    // together.
    shadow.EnableKeyword("LIGHTING_UNLIT");
    shadow.renderQueue = 3000;
    platform::Material& glass = MakeMaterial({1, 0, 0, 0.5f});
    glass.renderQueue = 3000;
    // Shape A, shape B, shape A again, stacked: the strict order back to front splits A.
    platform::Mesh& a = BoxMesh({1.2f, 0.05f, 1.2f});
    platform::Mesh& b = BoxMesh({1.0f, 0.05f, 1.0f});
    Box({0, 1.2f, 0}, shadow, &a);
    Box({0, 1.4f, 0}, shadow, &b);
    Box({0, 1.6f, 0}, shadow, &a);
    Frame();
    // Strict back-to-front order would need A, B, A and so four calls with the box. Grouping by
    // shape makes it three.
    EXPECT_EQ(renderer->stats().drawCalls, 3) << "the box, then one call per shadow shape";
    const Rgba p = PixelAt({0, 1.7f, 0});
    // 0.65 cubed is about 0.275, so white drops to about 70. A layer lost in the grouping would
    // leave about 108.
    EXPECT_NEAR(p.r, 255 * 0.65 * 0.65 * 0.65, 3) << "three layers, each keeping 65 %";
    EXPECT_NEAR(p.g, p.r, 1);

    // Anything else that blends comes after the shadows, over them: shadows lie under all.
    Box({0, 1.3f, 0}, glass, &BoxMesh({1.1f, 0.05f, 1.1f}));
    Frame();
    const Rgba q = PixelAt({0, 1.7f, 0});
    // By height the glass sits between the first and second shadow, and strict depth order would
    // give red about 89. Drawn after all three it gives about 163.
    EXPECT_NEAR(q.r, 255 * (0.5 + 0.5 * 0.65 * 0.65 * 0.65), 4);
    EXPECT_NEAR(q.g, 255 * 0.5 * 0.65 * 0.65 * 0.65, 4);
}

TEST_F(SceneRender, WithoutAMainCameraOnlyTheInterfaceIsDrawn) {
    SunFromAbove();
    Box({0, 0, 0}, MakeMaterial(Color::white()));
    Frame();
    // No camera is created in this test, so a lit box that would otherwise be visible must cost no
    // draw call.
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    // With no interface set up either, every pixel of the image has to stay black.
    EXPECT_EQ(Count(0, 0, width, height, [](Rgba p) { return p.r + p.g + p.b > 0; }), 0);
}

}  // namespace
