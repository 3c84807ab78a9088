#pragma once

#include <cstdint>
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
class Sprite;
class Text;
}  // namespace platform

namespace frontend {

/// Draws UI elements in their order: images (plain, sprite, vertical and radial
/// fills) and text labels, with canvas-group alpha and RectMask clipping. Quads are
/// gathered into one vertex buffer and drawn in few calls: on screen, a triangle joins
/// the latest batch of its texture and clip even past other batches, as long as none
/// of what it moves ahead of overlaps it, so the picture is the one the strict order
/// gives while the panels, icons and labels of a screen take a call or so each.
/// World-space canvases, drawn into the scene, keep the strict order. Plain rectangles
/// and the plain middles of large sprites are drawn untextured: for a renderer in
/// software, reading a texture is most of a panel's cost.
class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Screen-space elements onto the bound target, whose corners are the screen points
    /// `low` and `high` (the surface as seen from the play area's corner).
    void DrawScreen(const std::vector<platform::UiElement>& elements, glm::vec2 low, glm::vec2 high,
                    RenderStats& stats);
    /// World-space canvases seen through `viewProjection`, depth-tested against the scene.
    void DrawWorld(const std::vector<platform::UiElement>& elements, const glm::mat4& viewProjection,
                   RenderStats& stats);

    /// Large sprites on screen have their plain middle drawn in its colour, without
    /// reading the texture (the picture is the same); off, every pixel samples it.
    bool flatPlainAreas = true;

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    /// Screen pixels a batch's triangles may touch, one box per element.
    struct Footprint {
        float x0, y0, x1, y1;
    };
    struct Batch {
        GLuint texture;
        bool clipped;
        int clip[4];
        std::size_t first, count;
        std::vector<Footprint> footprints;
        /// The element whose box is the last footprint, so its triangles grow one box.
        const platform::UiElement* lastElement;
    };
    void Build(const std::vector<platform::UiElement>& elements, bool screen);
    void AddImage(const platform::UiElement& e, const platform::Image& image);
    /// A whole sprite over `r` as nine quads: its plain middle untextured, the frame of
    /// it around sampled as before. False (nothing added) when that is not worth it.
    bool AddFramedSprite(const platform::UiElement& e, const platform::Sprite& sprite, GLuint texture,
                         const platform::Rect& r);
    void AddText(const platform::UiElement& e, const platform::Text& text);
    void AddTriangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c);
    /// The batch a triangle of `texture` and clip joins: the latest one of that kind that
    /// nothing drawn after it overlaps the triangle's box, else a new one at the end.
    std::size_t BatchFor(GLuint texture, bool clipped, const int clip[4], const Footprint& box);
    void Submit(const glm::mat4& projection, RenderStats& stats);
    /// The target pixel of screen point (0, 0), for the masks' scissor.
    int clipOrigin[2] = {0, 0};
    FontAtlas* Font(const platform::Text& text);

    TextureCache& textures;
    ShaderProgram program;
    /// For batches of untextured triangles (texture 0): the vertex colour alone.
    ShaderProgram flatProgram;
    GLint uProjection = -1, uFlatProjection = -1;
    GLuint vao = 0, vbo = 0;
    std::size_t capacity = 0;
    /// Triangles in the order the elements gave them, with the batch each joined; the
    /// batches' vertices are laid out one batch after the other at submission.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> triangleBatches;
    std::vector<Vertex> batchedVertices;
    /// Batches in drawing order; the first `batchCount` are this frame's (the rest keep
    /// their footprint lists' room for later frames).
    std::vector<Batch> batches;
    std::size_t batchCount = 0;
    const platform::UiElement* current = nullptr;
    bool screenSpace = true;
    // Fonts by file; a null entry remembers a font that failed (its error was logged).
    std::map<std::string, std::unique_ptr<FontAtlas>> fonts;
    std::vector<GlyphQuad> glyphs;
};

}  // namespace frontend
