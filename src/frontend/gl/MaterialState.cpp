/*
 * Resolves a material's keywords, properties, tag and queue number into the shader variant,
 * textures, values and GL state of a draw. Keywords are read first, because the variant decides
 * which textures and lighting values are looked up at all. Blending follows, and the queue comes
 * last since it can depend on both blending and alpha testing.
 */
#include "frontend/gl/MaterialState.h"

#include "frontend/gl/TextureCache.h"
#include "platform/render/Material.h"

namespace frontend {

namespace {

// Blend factor numbers of material properties, as the content writes them.
GLenum BlendFactor(int number, GLenum otherwise) {
    switch (number) {
        case 0: return GL_ZERO;
        case 1: return GL_ONE;
        case 2: return GL_DST_COLOR;
        case 3: return GL_SRC_COLOR;
        case 4: return GL_ONE_MINUS_DST_COLOR;
        case 5: return GL_SRC_ALPHA;
        case 6: return GL_ONE_MINUS_SRC_COLOR;
        case 7: return GL_DST_ALPHA;
        case 8: return GL_ONE_MINUS_DST_ALPHA;
        case 9: return GL_SRC_ALPHA_SATURATE;
        case 10: return GL_ONE_MINUS_SRC_ALPHA;
        // An unknown number falls back to the caller's choice: one for the source and zero for the
        // destination, which together mean no blending.
        default: return otherwise;
    }
}

float FloatOr(const platform::Material& m, const char* property, float otherwise) {
    return m.HasFloat(property) ? m.GetFloat(property) : otherwise;
}

}  // namespace

MaterialState MaterialState::For(const platform::Material* material, TextureCache& textures, const SceneLook& look) {
    MaterialState s;
    using Lighting = ShaderVariant::Lighting;
    ShaderVariant& v = s.variant;
    v.fog = look.fog;
    // Fog is already set at this point, so a draw without a material still fogs with the scene.
    if (!material) {
        v.color = true;
        v.vertexColor = true;
        return s;
    }
    const platform::Material& m = *material;
    auto on = [&m](const char* keyword) { return m.IsKeywordEnabled(keyword); };
    const bool managed = m.HasFloat("_FeatureMask");

    // The first keyword found wins; with none of them the variant keeps its default lighting.
    if (on("LIGHTING_UNLIT")) {
        v.lighting = Lighting::Unlit;
    } else if (on("LIGHTING_VERTEXLIT")) {
        v.lighting = Lighting::VertexLit;
    } else if (on("LIGHTING_BLINNPHONG")) {
        v.lighting = Lighting::BlinnPhong;
    } else if (on("LIGHTING_ORENNAYAR")) {
        v.lighting = Lighting::OrenNayar;
    }
    // A material without "_FeatureMask" and with neither single keyword gets both colours; with
    // only USE_COLOR it gets the tint alone. One that has the mask and no keyword gets neither.
    if (on("USE_COLOR_AND_VC") || (!managed && !on("USE_COLOR") && !on("USE_VC"))) {
        v.color = v.vertexColor = true;
    } else {
        v.color = on("USE_COLOR");
        v.vertexColor = on("USE_VC");
    }
    const platform::Texture* mainTex = m.GetTexture("_MainTex");
    v.texture = managed ? on("USE_TEXTURE") : mainTex != nullptr;
    // Needs the lighting settled above, as unlit and vertex-lit variants drop the bump map.
    v.bumpMap = on("USE_BUMPMAP") && v.lighting != Lighting::Unlit && v.lighting != Lighting::VertexLit;
    if (on("USE_REFLECTIONS")) {
        v.reflection = ShaderVariant::Reflection::Cubemap;
        s.cube = textures.GetCube(m.GetTexture("_Cube"));
    } else if (on("USE_SKYBOX")) {
        v.reflection = ShaderVariant::Reflection::Skybox;
        s.cube = look.skyCube;
    }
    v.fog = look.fog && !on("DISABLE_FOG");
    v.alphaTest = on("_ALPHATEST_ON");
    v.premultiply = on("_ALPHAPREMULTIPLY_ON");
    if (v.texture) s.mainTexture = textures.Get(mainTex);
    if (v.bumpMap) s.bumpMap = textures.Get(m.GetTexture("_BumpMap"));

    // Blending: the material's factors; one without them that is tagged transparent
    // (or queued with the transparent things) blends by alpha.
    const bool factors = m.HasFloat("_SrcBlend") || m.HasFloat("_DstBlend");
    const bool legacyBlend =
        !factors && (m.GetTag("RenderType") == "Transparent" || m.renderQueue > RenderQueue::sortedQueue);
    // One factor may be given alone: a "_SrcBlend" of 5 without "_DstBlend" gives GL_SRC_ALPHA and
    // GL_ZERO.
    if (factors) {
        s.srcBlend = BlendFactor(m.HasFloat("_SrcBlend") ? m.GetInt("_SrcBlend") : 1, GL_ONE);
        s.dstBlend = BlendFactor(m.HasFloat("_DstBlend") ? m.GetInt("_DstBlend") : 0, GL_ZERO);
    } else if (legacyBlend) {
        s.srcBlend = GL_SRC_ALPHA;
        s.dstBlend = GL_ONE_MINUS_SRC_ALPHA;
    }
    // Without "_ZWrite", only the tag or queue kind of blending turns depth writes off; explicit
    // factors leave them on.
    s.zWrite = m.HasFloat("_ZWrite") ? m.GetInt("_ZWrite") != 0 : !legacyBlend;

    s.cutoff = FloatOr(m, "_Cutoff", 0.5f);
    // Values the variant does not use stay at their defaults, so materials differing only there
    // compare equal through Tie and can share a draw.
    if (v.lighting == Lighting::BlinnPhong) {
        const platform::Color spec = m.HasColor("_SpecColor") ? m.GetColor("_SpecColor") : platform::Color{0.5f, 0.5f, 0.5f, 1};
        s.specColor = {spec.r, spec.g, spec.b};
        s.shininess = FloatOr(m, "_Shininess", 24);
    }
    if (v.lighting == Lighting::OrenNayar) s.roughness = FloatOr(m, "_Roughness", 0.6f);
    if (v.reflection != ShaderVariant::Reflection::None) s.reflectivity = FloatOr(m, "_Reflectivity", 0.3f);

    // A queue of zero or more is taken as it stands. A negative one falls to 3000 for tag-based
    // blending, else 2450 for alpha testing, else stays at 2000; blend factors alone do not move
    // it.
    if (m.renderQueue >= 0) {
        s.queue = m.renderQueue;
    } else if (legacyBlend) {
        s.queue = RenderQueue::transparent;
    } else if (v.alphaTest) {
        s.queue = RenderQueue::alphaTest;
    }
    return s;
}

}  // namespace frontend
