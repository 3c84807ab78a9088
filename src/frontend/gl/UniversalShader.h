#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "frontend/gl/ShaderProgram.h"

namespace frontend {

/// The code a draw of "CustomMobile/Universal" needs: one choice per keyword group
/// of the material (and the scene's fog). Each distinct choice is one variant.
struct ShaderVariant {
    enum class Lighting : std::uint8_t { Unlit, VertexLit, Lambert, BlinnPhong, OrenNayar };
    enum class Reflection : std::uint8_t { None, Cubemap, Skybox };

    Lighting lighting = Lighting::Lambert;
    /// "_Color" tint and vertex colours.
    bool color = false;
    bool vertexColor = false;
    bool texture = false;
    bool bumpMap = false;
    Reflection reflection = Reflection::None;
    bool fog = false;
    bool alphaTest = false;
    bool premultiply = false;
    /// Lambert light worked out per vertex rather than per pixel: the same picture on
    /// flat-shaded surfaces, whose normal is constant over each triangle, for far less
    /// work on the wide ground and roads.
    bool lightPerVertex = false;

    /// Whether the lighting may be worked out per vertex on a flat-shaded surface with
    /// the same result: it depends on the normal alone (not on the view, nor on a
    /// normal map).
    bool CanLightFlatSurfacePerVertex() const { return lighting == Lighting::Lambert && !bumpMap; }

    /// The choices packed in a number: equal variants, equal keys.
    std::uint32_t key() const;
    /// The #define lines that select the variant's code.
    std::string Defines() const;
};

/// The shader "CustomMobile/Universal": one GLSL ES 3.00 source whose variants are
/// compiled the first time a draw needs them and kept for the renderer's life.
class UniversalShader {
public:
    /// A compiled variant with its uniform locations.
    struct Program {
        std::unique_ptr<ShaderProgram> program;
        GLint viewProj = -1, cameraPos = -1, ambient = -1, lightCount = -1, lightDir = -1, lightColor = -1;
        GLint cutoff = -1, specColor = -1, shininess = -1, roughness = -1, reflectivity = -1;
        GLint fogColor = -1, fogRange = -1;
        /// The frame whose camera and lights were last set in it.
        int frameSet = -1;
    };

    /// The program of `variant`, compiled now when it is new; null when it does not
    /// compile (the error is logged once).
    Program* Get(const ShaderVariant& variant);
    /// Variants compiled so far.
    std::size_t compiledCount() const { return programs.size(); }

    /// Texture units the samplers read.
    static constexpr GLint mainTexUnit = 0, bumpMapUnit = 1, cubeUnit = 2;

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<Program>> programs;
};

}  // namespace frontend
