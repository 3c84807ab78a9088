/*
 * Builds GPU programs on demand from one vertex and one fragment source, both cut up by #ifdef
 * blocks. A ShaderVariant gives the cache key and the #define lines; Get looks the key up and, on
 * a miss, puts the defines before the two sources, compiles them and keeps the result with its
 * uniform locations. Both stages get the same defines, so what the vertex shader writes under a
 * define matches what the fragment shader reads. Camera, light and material values are left to the
 * caller.
 */
#include "frontend/gl/UniversalShader.h"

namespace frontend {

namespace {

// Lighting keeps the look of the game's flat-shaded scenes: a surface facing the light
// shows its colour as it is, one facing away keeps the ambient share of it.
const char* vertexSource = R"(
uniform mat4 uViewProj;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform float uAmbient;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 5) in mat4 aModel;
layout(location = 9) in mat3 aNormalMatrix;
layout(location = 12) in vec4 aTint;
layout(location = 13) in vec4 aTangent;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
out vec3 vNormal;
#ifdef FOG
uniform vec2 uFogRange;
// How much of the surface shows through the fog, before it is clamped: linear in the
// depth along the camera's view, so it interpolates exactly across a triangle however
// large, and each pixel is spared working it out.
out float vFogVisible;
#endif
#ifdef USE_BUMPMAP
out vec3 vTangent;
out vec3 vBitangent;
#endif
#ifdef LIGHTING_VERTEXLIT
out vec3 vShade;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(aNormalMatrix * aNormal);
    vUv = aUv;
    vec4 c = vec4(1.0);
#if defined(USE_COLOR) || defined(USE_COLOR_AND_VC)
    c *= aTint;
#endif
#if defined(USE_VC) || defined(USE_COLOR_AND_VC)
    c *= aColor;
#endif
#if defined(LIGHTING_VERTEXLIT) || defined(LIGHT_PER_VERTEX)
    vec3 light = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(dot(vNormal, uLightDir[i]), 0.0);
    vec3 shade = min(vec3(1.0), vec3(uAmbient) + (1.0 - uAmbient) * light);
#endif
#ifdef LIGHT_PER_VERTEX
    // The same at the three corners of a flat triangle, so scaling the colour that is
    // interpolated between them scales every pixel alike.
    c.rgb *= shade;
#endif
#ifdef LIGHTING_VERTEXLIT
    vShade = shade;
#endif
    vColor = c;
#ifdef USE_BUMPMAP
    vTangent = normalize(mat3(aModel) * aTangent.xyz);
    vBitangent = cross(vNormal, vTangent) * aTangent.w;
#endif
    gl_Position = uViewProj * world;
#ifdef FOG
    vFogVisible = (uFogRange.y - gl_Position.w) / max(uFogRange.y - uFogRange.x, 1e-4);
#endif
}
)";

// The order in main matters: alpha test, light, specular, reflection, fog, and the premultiply
// last, so that the fog colour is scaled by alpha too. A fog range of 10 to 50 at depth 20 gives
// (50 - 20) / 40 = 0.75, so three quarters of the surface colour remain. The light uniforms are
// declared in both stages and GLSL ES links them only when their precisions agree; the highp lines
// match the vertex default. The loops index arrays of four, so uLightCount must be at most 4.
const char* fragmentSource = R"(
precision highp float;
precision highp int;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform float uAmbient;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform samplerCube uCube;
uniform float uCutoff;
uniform vec3 uSpecColor;
uniform float uShininess;
uniform float uRoughness;
uniform float uReflectivity;
uniform vec3 uFogColor;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
in vec3 vNormal;
#ifdef FOG
in float vFogVisible;
#endif
#ifdef USE_BUMPMAP
in vec3 vTangent;
in vec3 vBitangent;
#endif
#ifdef LIGHTING_VERTEXLIT
in vec3 vShade;
#endif
out vec4 fragColor;

vec3 Shade(vec3 n, vec3 v) {
    vec3 light = vec3(0.0);
#if defined(LIGHTING_ORENNAYAR)
    // Rough diffuse: light is spread back toward the viewer and edges darken less.
    float s2 = uRoughness * uRoughness;
    float a = 1.0 - 0.5 * s2 / (s2 + 0.33);
    float b = 0.45 * s2 / (s2 + 0.09);
    float nv = dot(n, v);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 l = uLightDir[i];
        float nl = dot(n, l);
        float s = dot(l, v) - nl * nv;
        float t = s > 0.0 ? max(max(nl, nv), 1e-4) : 1.0;
        light += uLightColor[i] * max(nl, 0.0) * (a + b * s / t);
    }
#else
    for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(dot(n, uLightDir[i]), 0.0);
#endif
    return min(vec3(1.0), vec3(uAmbient) + (1.0 - uAmbient) * light);
}

void main() {
    vec4 base = vColor;
#ifdef USE_TEXTURE
    base *= texture(uMainTex, vUv);
#endif
#ifdef _ALPHATEST_ON
    if (base.a < uCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
#ifdef USE_BUMPMAP
    vec3 m = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
    n = normalize(normalize(vTangent) * m.x + normalize(vBitangent) * m.y + n * m.z);
#endif
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 rgb = base.rgb;
#if defined(LIGHTING_VERTEXLIT)
    rgb *= vShade;
#elif !defined(LIGHTING_UNLIT) && !defined(LIGHT_PER_VERTEX)
    rgb *= Shade(n, v);
#endif
#ifdef LIGHTING_BLINNPHONG
    for (int i = 0; i < uLightCount; ++i) {
        vec3 h = normalize(uLightDir[i] + v);
        float facing = step(0.0, dot(n, uLightDir[i]));
        rgb += uLightColor[i] * uSpecColor * facing * pow(max(dot(n, h), 0.0), uShininess);
    }
#endif
#if defined(USE_REFLECTIONS) || defined(USE_SKYBOX)
    // Schlick's Fresnel: `uReflectivity` facing the viewer, more toward grazing angles.
    float fresnel = uReflectivity + (1.0 - uReflectivity) * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 5.0);
    rgb = mix(rgb, texture(uCube, reflect(-v, n)).rgb, fresnel);
#endif
#ifdef FOG
    rgb = mix(uFogColor, rgb, clamp(vFogVisible, 0.0, 1.0));
#endif
#ifdef _ALPHAPREMULTIPLY_ON
    rgb *= base.a;
#endif
    fragColor = vec4(rgb, base.a);
}
)";

}  // namespace

// Lighting takes bits 0 to 2 and reflection bits 7 and 8, wide enough for their largest values, 4
// and 2; each flag has a bit of its own. Lambert (2) with texture (32) and fog (512) gives 546. A
// new value or flag must keep the fields apart, or two variants would share one cached program.
std::uint32_t ShaderVariant::key() const {
    return static_cast<std::uint32_t>(lighting) | (color ? 1u << 3 : 0u) | (vertexColor ? 1u << 4 : 0u) |
           (texture ? 1u << 5 : 0u) | (bumpMap ? 1u << 6 : 0u) | static_cast<std::uint32_t>(reflection) << 7 |
           (fog ? 1u << 9 : 0u) | (alphaTest ? 1u << 10 : 0u) | (premultiply ? 1u << 11 : 0u) | (lightPerVertex ? 1u << 12 : 0u);
}

std::string ShaderVariant::Defines() const {
    // Indexed by the value of Lighting, so the names must stay in the enum's order.
    static const char* lightings[] = {"LIGHTING_UNLIT", "LIGHTING_VERTEXLIT", "LIGHTING_LAMBERT", "LIGHTING_BLINNPHONG",
                                      "LIGHTING_ORENNAYAR"};
    std::string out = std::string("#define ") + lightings[static_cast<int>(lighting)] + "\n";
    // The two colour sources share one define when both are on; with neither, no define is written
    // and the vertex colour starts from white.
    if (color && vertexColor) {
        out += "#define USE_COLOR_AND_VC\n";
    } else if (color) {
        out += "#define USE_COLOR\n";
    } else if (vertexColor) {
        out += "#define USE_VC\n";
    }
    if (texture) out += "#define USE_TEXTURE\n";
    if (bumpMap) out += "#define USE_BUMPMAP\n";
    if (reflection == Reflection::Cubemap) out += "#define USE_REFLECTIONS\n";
    if (reflection == Reflection::Skybox) out += "#define USE_SKYBOX\n";
    if (fog) out += "#define FOG\n";
    if (alphaTest) out += "#define _ALPHATEST_ON\n";
    if (premultiply) out += "#define _ALPHAPREMULTIPLY_ON\n";
    // Moves the light into the vertex colour and makes the fragment shader skip Shade, so it
    // belongs to flat-shaded surfaces for which CanLightFlatSurfacePerVertex holds.
    if (lightPerVertex) out += "#define LIGHT_PER_VERTEX\n";
    return out;
}

UniversalShader::Program* UniversalShader::Get(const ShaderVariant& variant) {
    const std::uint32_t key = variant.key();
    auto found = programs.find(key);
    // A variant that failed stays in the map, so later calls return null here without compiling it
    // again.
    if (found != programs.end()) return found->second->program->valid() ? found->second.get() : nullptr;
    auto p = std::make_unique<Program>();
    // GLSL ES wants #version on the first line, so the defines follow it.
    const std::string head = "#version 300 es\n" + variant.Defines();
    const std::string vs = head + vertexSource, fs = head + fragmentSource;
    p->program = std::make_unique<ShaderProgram>("CustomMobile/Universal " + std::to_string(key), vs.c_str(), fs.c_str());
    Program* out = p.get();
    // The map owns the Program through a pointer, so `out` stays good after this move and when
    // later insertions rehash the map.
    programs.emplace(key, std::move(p));
    if (!out->program->valid()) return nullptr;
    const ShaderProgram& sp = *out->program;
    out->viewProj = sp.Uniform("uViewProj");
    out->cameraPos = sp.Uniform("uCameraPos");
    out->ambient = sp.Uniform("uAmbient");
    out->lightCount = sp.Uniform("uLightCount");
    out->lightDir = sp.Uniform("uLightDir");
    out->lightColor = sp.Uniform("uLightColor");
    out->cutoff = sp.Uniform("uCutoff");
    out->specColor = sp.Uniform("uSpecColor");
    out->shininess = sp.Uniform("uShininess");
    out->roughness = sp.Uniform("uRoughness");
    out->reflectivity = sp.Uniform("uReflectivity");
    out->fogColor = sp.Uniform("uFogColor");
    out->fogRange = sp.Uniform("uFogRange");
    // glUniform1i writes to the program in use, hence this call first. Sampler units are kept by
    // the program, so setting them once is enough. The cube map needs a unit of its own, since
    // samplers of different types may not share one in a draw.
    sp.Use();
    glUniform1i(sp.Uniform("uMainTex"), mainTexUnit);
    glUniform1i(sp.Uniform("uBumpMap"), bumpMapUnit);
    glUniform1i(sp.Uniform("uCube"), cubeUnit);
    return out;
}

}  // namespace frontend
