#pragma once

#include <tuple>

#include <GLES3/gl3.h>
#include <glm/vec3.hpp>

#include "frontend/gl/UniversalShader.h"

namespace platform {
class Material;
}

namespace frontend {

class TextureCache;

/// Render queues: what is drawn first. Queues above `sortedQueue` are drawn after the
/// rest, back to front; the rest is grouped by state.
struct RenderQueue {
    static constexpr int geometry = 2000;
    static constexpr int alphaTest = 2450;
    static constexpr int sortedQueue = 2500;
    static constexpr int transparent = 3000;
};

/// Everything a material decides about a draw of the universal shader: the variant,
/// its textures and values, blending, depth writes and queue.
struct MaterialState {
    ShaderVariant variant;
    GLuint mainTexture = 0, bumpMap = 0, cube = 0;
    GLenum srcBlend = GL_ONE, dstBlend = GL_ZERO;
    bool zWrite = true;
    float cutoff = 0.5f;
    glm::vec3 specColor{0.5f};
    float shininess = 24;
    float roughness = 0.6f;
    float reflectivity = 0.3f;
    int queue = RenderQueue::geometry;

    bool blends() const { return srcBlend != GL_ONE || dstBlend != GL_ZERO; }
    /// Whether a surface of this state tinted black (rgb 0) only darkens what is behind
    /// it, by its alpha: unlit, blended over, writing no depth. Such layers give the same
    /// picture in any order (each multiplies what is there by 1 - alpha), so they need
    /// no sorting among themselves. Fog lends each the fog colour by its distance; layers
    /// that overlap lie at nearly one distance, so their order moves a pixel by far less
    /// than a step of an 8-bit channel.
    bool DarkensWhenBlack() const {
        return variant.lighting == ShaderVariant::Lighting::Unlit && variant.color &&
               variant.reflection == ShaderVariant::Reflection::None && !zWrite &&
               (srcBlend == GL_SRC_ALPHA || srcBlend == GL_ONE) && dstBlend == GL_ONE_MINUS_SRC_ALPHA;
    }
    bool sortedBackToFront() const { return queue > RenderQueue::sortedQueue; }

    /// What the scene lends every material: its fog and its sky.
    struct SceneLook {
        bool fog = false;
        GLuint skyCube = 0;
    };
    /// The state of `material` (null: the shader's defaults, in grey).
    ///
    /// A material the feature manager has set up (it has "_FeatureMask") is drawn with
    /// exactly its keywords. One made without it is drawn with the shader's defaults
    /// for the keyword groups it leaves open: Lambert lighting, tint and vertex colours,
    /// its "_MainTex" when it has one, and alpha blending when it is tagged transparent.
    static MaterialState For(const platform::Material* material, TextureCache& textures, const SceneLook& look);

    auto Tie() const {
        return std::tie(queue, variant.lighting, variant.color, variant.vertexColor, variant.texture, variant.bumpMap,
                        variant.reflection, variant.fog, variant.alphaTest, variant.premultiply, variant.lightPerVertex, mainTexture, bumpMap,
                        cube, srcBlend, dstBlend, zWrite, cutoff, specColor.x, specColor.y, specColor.z, shininess,
                        roughness, reflectivity);
    }
    bool operator<(const MaterialState& other) const { return Tie() < other.Tie(); }
};

}  // namespace frontend
