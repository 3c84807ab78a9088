#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>

#include "frontend/gl/FontAtlas.h"
#include "frontend/gl/RenderStats.h"
#include "frontend/gl/ShaderProgram.h"
#include "frontend/gl/TextureCache.h"
#include "platform/ui/UiDrawOrder.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace frontend {

/// Draws UI elements in their order: images (plain, sprite, vertical and radial
/// fills) and text labels, with canvas-group alpha and RectMask clipping. Quads are
/// gathered into one vertex buffer and drawn in as few calls as texture and clip
/// changes allow.
class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Screen-space elements onto a target of `width` × `height` pixels.
    void DrawScreen(const std::vector<platform::UiElement>& elements, int width, int height, RenderStats& stats);
    /// World-space canvases seen through `viewProjection`, depth-tested against the scene.
    void DrawWorld(const std::vector<platform::UiElement>& elements, const glm::mat4& viewProjection,
                   RenderStats& stats);

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Batch {
        GLuint texture;
        bool clipped;
        int clip[4];
        std::size_t first, count;
    };
    void Build(const std::vector<platform::UiElement>& elements, bool screen);
    void AddImage(const platform::UiElement& e, const platform::Image& image);
    void AddText(const platform::UiElement& e, const platform::Text& text);
    void AddTriangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c);
    void Submit(const glm::mat4& projection, RenderStats& stats);
    FontAtlas* Font(const platform::Text& text);

    TextureCache& textures;
    ShaderProgram program;
    GLint uProjection = -1;
    GLuint vao = 0, vbo = 0;
    std::size_t capacity = 0;
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    const platform::UiElement* current = nullptr;
    bool screenSpace = true;
    // Fonts by file; a null entry remembers a font that failed (its error was logged).
    std::map<std::string, std::unique_ptr<FontAtlas>> fonts;
    std::vector<GlyphQuad> glyphs;
};

}  // namespace frontend
