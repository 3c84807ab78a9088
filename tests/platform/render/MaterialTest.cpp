/*
 * Checks that materials keep their own properties, keywords and tags, and that a renderer can be
 * recoloured without touching the material it shares. The first two tests work on bare materials:
 * one changes a copy and looks for traces in the original, the other reads values back as other
 * kinds or when they were never set. The last follows a renderer as it swaps its shared material
 * for a private instance and finally takes that instance with it when destroyed.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

using MaterialTest = testing_support::SceneFixture;

TEST_F(MaterialTest, ACopyIsIndependentOfItsOriginal) {
    Texture tex;
    Material body("CustomMobile/Universal");
    body.name = "Body";
    body.setColor(Color::red());
    body.SetFloat("_LightMode", 3);
    body.SetTexture("_MainTex", &tex);
    body.EnableKeyword("USE_COLOR");
    body.SetOverrideTag("RenderType", "Opaque");
    body.renderQueue = 2000;

    Material copy(body);
    EXPECT_NE(copy.GetInstanceID(), body.GetInstanceID());
    EXPECT_EQ(copy.shader, body.shader);
    EXPECT_EQ(copy.color(), Color::red());
    // Only the reference to the texture is copied; both materials point to the same one.
    EXPECT_EQ(copy.GetTexture("_MainTex"), &tex);

    // Each kind of state is changed on the copy, so that any storage still shared with the
    // original would show up in the checks below.
    copy.setColor(Color::green());
    copy.SetFloat("_LightMode", 1);
    copy.SetTexture("_MainTex", nullptr);
    copy.DisableKeyword("USE_COLOR");
    copy.EnableKeyword("USE_VC");
    copy.SetOverrideTag("RenderType", "Transparent");
    copy.renderQueue = 3000;

    EXPECT_EQ(body.color(), Color::red());
    EXPECT_EQ(body.GetInt("_LightMode"), 3);
    EXPECT_EQ(body.GetTexture("_MainTex"), &tex);
    EXPECT_TRUE(body.IsKeywordEnabled("USE_COLOR"));
    EXPECT_FALSE(body.IsKeywordEnabled("USE_VC"));
    EXPECT_EQ(body.GetTag("RenderType"), "Opaque");
    EXPECT_EQ(body.renderQueue, 2000);
    EXPECT_TRUE(copy.HasTexture("_MainTex")) << "set to none is still a property";
    EXPECT_EQ(copy.GetTexture("_MainTex"), nullptr);
}

TEST_F(MaterialTest, PropertiesReadBackByKindAndMissingOnesReadEmpty) {
    Material m;
    m.SetFloat("_LodLimit", 250.9f);
    m.SetInt("_ZWrite", 1);
    EXPECT_EQ(m.GetInt("_LodLimit"), 250) << "integers read truncated";
    m.SetFloat("_Neg", -1.7f);
    // Rounding down would give -2 here, which is why a negative value is tried as well.
    EXPECT_EQ(m.GetInt("_Neg"), -1) << "toward zero";
    EXPECT_EQ(m.GetFloat("_ZWrite"), 1.0f);
    EXPECT_FALSE(m.HasProperty("_Color"));
    // Reading a missing property gives a zero-like value and no failure, so only HasProperty tells
    // a missing one from one set to that value.
    EXPECT_EQ(m.GetColor("_Color"), Color::clear());
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetTag("RenderType", "fallback"), "fallback");
    m.SetOverrideTag("RenderType", "Transparent");
    m.SetOverrideTag("RenderType", "");
    EXPECT_TRUE(m.tags().empty()) << "an empty tag value removes the tag";
    m.SetKeyword("B", true);
    m.SetKeyword("A", true);
    m.SetKeyword("B", false);
    EXPECT_EQ(m.keywords(), (std::set<std::string, std::less<>>{"A"}));
}

TEST_F(MaterialTest, RendererInstanceRecoloursOnlyThatRenderer) {
    Material shared("CustomMobile/Universal");
    shared.setColor(Color::white());
    auto& a = CreateNode("carA").AddComponent<MeshRenderer>();
    auto& b = CreateNode("carB").AddComponent<MeshRenderer>();
    a.setSharedMaterial(&shared);
    b.setSharedMaterial(&shared);

    // The first call to material() copies the shared material and puts the copy in this renderer's
    // slot. From then on sharedMaterial() returns the copy too.
    Material* instance = a.material();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, &shared);
    instance->setColor(Color::red());
    EXPECT_EQ(a.material(), instance) << "the instance is made once";
    EXPECT_EQ(a.sharedMaterial(), instance);
    EXPECT_TRUE(a.HasInstance(0));
    EXPECT_EQ(shared.color(), Color::white());
    EXPECT_EQ(b.sharedMaterial(), &shared);
    EXPECT_FALSE(b.HasInstance(0));

    // Taken while the instance is alive, so that its end can be observed later without touching
    // the raw pointer.
    const Ref<Material> watch(instance);
    a.setSharedMaterial(&shared);
    EXPECT_NE(a.material(), instance) << "a new shared material gets a new instance";
    // A slot the renderer does not have gives null.
    EXPECT_EQ(a.material(5), nullptr);

    DestroyImmediate(a.node());
    EXPECT_FALSE(watch) << "instances go with their renderer";
}

}  // namespace
