/*
 * Turns lists of UI elements into coloured triangles and draws them with OpenGL ES in as few calls
 * as the drawing order allows. DrawScreen and DrawWorld set the clip origin, call Build, set the
 * depth state and then call Submit, which uploads the vertices and issues one draw call per batch.
 * Build sends each element to AddImage or AddText; both end in AddTriangle, which asks BatchFor
 * where the triangle may go. These steps share the current element, the screen or world mode and
 * the batch list, so Build must finish before Submit runs.
 */
#include "frontend/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/vec4.hpp>

#include "frontend/gl/StreamBuffer.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace frontend {

namespace {

const char* vertexSource = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

const char* fragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Shares the vertex shader with the textured program and simply leaves vUv unread, so both kinds
// of batch use the same vertex layout and buffer.
const char* flatFragmentSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// The smallest plain middle, in screen pixels, worth nine quads in place of two.
constexpr float minFlatArea = 64.0f * 64.0f;

}  // namespace

UiRenderer::UiRenderer(TextureCache& cache)
    : textures(cache), program("ui", vertexSource, fragmentSource), flatProgram("ui-flat", vertexSource, flatFragmentSource) {
    // Uniform locations belong to one program, so the same name is looked up in each.
    uProjection = program.Uniform("uProjection");
    uFlatProjection = flatProgram.Uniform("uProjection");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    // The vertex array records the attribute layout and the buffer each attribute reads, so Submit
    // need only bind it again. A vertex is nine floats: position at 0, texture coordinates at 3,
    // colour at 5. These offsets must follow any change to Vertex.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

// Needs the GL context that made these objects to be current still.
UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

// Returns a pointer owned by the fonts map, or null when no candidate loads. Files are loaded on
// first use and found by path afterwards.
FontAtlas* UiRenderer::Font(const platform::Text& text) {
    // The label's own font, then the default ones in their order, the regular face
    // after the bold: a font that cannot be read is refused (once, naming it) and the
    // next one drawn with.
    std::vector<std::filesystem::path> files;
    if (!text.font.empty()) files.push_back(std::filesystem::path(textures.ContentFolder()) / text.font);
    // Bold text goes round twice, bold files and then regular ones; other text leaves after the
    // first round, since the second would list the same files again.
    for (bool bold : {text.bold, false}) {
        for (auto& f : FontAtlas::DefaultFonts(bold)) files.push_back(std::move(f));
        if (!text.bold) break;
    }
    for (const auto& file : files) {
        const std::string key = file.string();
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            std::string error;
            auto atlas = FontAtlas::Load(file, error);
            if (!atlas) platform::Log::Error("Font refused: " + error + "; text is drawn with the next font", &text);
            // A failed load is stored as null, which keeps the file from being read and reported
            // again for every label on every frame.
            it = fonts.emplace(key, std::move(atlas)).first;
        }
        if (it->second) return it->second.get();
    }
    // The entry added below only marks that the message was logged, so later calls return null
    // quietly.
    if (!fonts.count("")) {
        platform::Log::Error("No font to draw text with: DejaVu Sans (Debian package fonts-dejavu-core) "
                             "is not installed or cannot be read");
        fonts[""] = nullptr;
    }
    return nullptr;
}

namespace {

// How many batches back a triangle looks for one of its kind: enough for a screen's
// panels, icons and labels, and a bound on the work for long lists.
constexpr std::size_t batchLookBack = 32;

// With the margin, a box ending at x = 10 overlaps one starting at 10.5 (10.5 < 11) but not one
// starting at 11.
bool Overlap(const float a[4], float x0, float y0, float x1, float y1) {
    // A pixel of margin: boxes that only touch may share a pixel at their edge.
    return a[0] < x1 + 1 && x0 < a[2] + 1 && a[1] < y1 + 1 && y0 < a[3] + 1;
}

}  // namespace

// Walks from the newest batch to older ones and returns an index, not a reference, because adding
// a batch may move the whole vector.
std::size_t UiRenderer::BatchFor(GLuint texture, bool clipped, const int clip[4], const Footprint& box) {
    const float edges[4] = {box.x0, box.y0, box.x1, box.y1};
    auto sameKind = [&](const Batch& b) {
        return b.texture == texture && b.clipped == clipped && (!clipped || std::equal(clip, clip + 4, b.clip));
    };
    // World-space triangles are depth-tested in the scene: keep them in strict order.
    const std::size_t reach = screenSpace ? std::min(batchCount, batchLookBack) : std::min<std::size_t>(batchCount, 1);
    for (std::size_t back = 0; back < reach; ++back) {
        const Batch& b = batches[batchCount - 1 - back];
        // The kind is tested before the overlap: a triangle joining a batch is drawn after what
        // that batch already holds, so overlapping its contents does no harm.
        if (sameKind(b)) return batchCount - 1 - back;
        // Moving ahead of a batch that overlaps the triangle would change the picture.
        if (std::any_of(b.footprints.begin(), b.footprints.end(),
                        [&](const Footprint& f) { return Overlap(edges, f.x0, f.y0, f.x1, f.y1); }))
            break;
    }
    // The vector grows only when this frame needs more batches than any before it; otherwise an
    // old slot is reset and reused, which is why every field is set below.
    if (batchCount == batches.size()) batches.emplace_back();
    Batch& b = batches[batchCount];
    b.texture = texture;
    b.clipped = clipped;
    std::copy(clip, clip + 4, b.clip);
    b.first = b.count = 0;
    b.footprints.clear();
    b.lastElement = nullptr;
    return batchCount++;
}

// Reads the clip from the element in current, so it may be called only while Build is visiting
// one.
void UiRenderer::AddTriangle(GLuint texture, const Vertex& a, const Vertex& b, const Vertex& c) {
    const platform::UiElement& e = *current;
    const bool clipped = screenSpace && e.clipped;
    int clip[4] = {0, 0, 0, 0};
    if (clipped) {
        // Rounds the mask outwards to whole pixels so that partly covered ones are kept: x = 10.4
        // with width 5.2 spans 10 to 16, a scissor width of 6.
        const float x0 = std::floor(e.clip.x), y0 = std::floor(e.clip.y);
        const float x1 = std::ceil(e.clip.x + e.clip.width), y1 = std::ceil(e.clip.y + e.clip.height);
        clip[0] = static_cast<int>(x0);
        clip[1] = static_cast<int>(y0);
        // glScissor rejects a negative size, so it stops at zero.
        clip[2] = std::max(0, static_cast<int>(x1 - x0));
        clip[3] = std::max(0, static_cast<int>(y1 - y0));
    }
    const Footprint box{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                        std::max({a.y, b.y, c.y})};
    const std::size_t index = BatchFor(texture, clipped, clip, box);
    Batch& batch = batches[index];
    // Consecutive triangles of one element in a batch share one box that grows to hold them. The
    // box may cover more than the triangles do, which can only cost a merge, never change the
    // picture. Elements are told apart by address, so the list must stay put during Build.
    if (batch.lastElement == &e && !batch.footprints.empty()) {
        Footprint& f = batch.footprints.back();
        f = {std::min(f.x0, box.x0), std::min(f.y0, box.y0), std::max(f.x1, box.x1), std::max(f.y1, box.y1)};
    } else {
        batch.footprints.push_back(box);
        batch.lastElement = &e;
    }
    batch.count += 3;
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    // One entry per three vertices: triangle t owns vertices 3t to 3t + 2, which Build relies on
    // when it sorts them.
    triangleBatches.push_back(static_cast<std::uint32_t>(index));
}

void UiRenderer::AddImage(const platform::UiElement& e, const platform::Image& image) {
    const std::vector<glm::vec2> shape = image.FillShape();
    if (shape.size() < 3 || e.drawColor.a <= 0.0f) return;
    platform::Rect r = e.rect;
    const platform::Sprite* sprite = image.sprite.get();
    if (sprite && image.preserveAspect && sprite->width > 0 && sprite->height > 0 && r.width > 0 && r.height > 0) {
        // Fit the sprite inside the rectangle, centred, keeping its proportions.
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // A square sprite in a 200 by 100 rectangle has 2 > 1, so the width becomes 100 and x
        // moves by 50. In a 100 by 200 rectangle the other branch does the same to the height.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // A plain rectangle is its colour alone: no texture to read (0 draws untextured).
    const GLuint texture = sprite && sprite->hasImage() ? textures.Get(sprite) : 0;
    // The nine-quad path covers the whole rectangle and ignores the fill shape, so partly filled
    // images must not take it. When it returns false it has added nothing, and the ordinary path
    // goes on.
    if (sprite && texture != textures.white() && image.fillMethod == platform::Image::FillMethod::None &&
        AddFramedSprite(e, *sprite, texture, r))
        return;
    const platform::Color c = e.drawColor;
    // The shape's points are fractions of the rectangle and serve as texture coordinates too, so a
    // partial fill uncovers the sprite instead of squeezing it.
    auto vertex = [&](glm::vec2 f) {
        const glm::vec4 p = e.world * glm::vec4(r.x + f.x * r.width, r.y + f.y * r.height, 0, 1);
        return Vertex{p.x, p.y, p.z, f.x, f.y, c.r, c.g, c.b, c.a};
    };
    const Vertex first = vertex(shape[0]);
    // A fan round the first point: four points give triangles 0-1-2 and 0-2-3.
    for (std::size_t i = 1; i + 1 < shape.size(); ++i) AddTriangle(texture, first, vertex(shape[i]), vertex(shape[i + 1]));
}

bool UiRenderer::AddFramedSprite(const platform::UiElement& e, const platform::Sprite& sprite, GLuint texture,
                                 const platform::Rect& r) {
    // The area threshold is in screen pixels, which means nothing for world-space units.
    if (!flatPlainAreas || !screenSpace) return false;
    const PlainArea plain = textures.PlainAreaOf(&sprite);
    if (plain.empty()) return false;
    // The fourth component is 0, so the matrix turns and scales these edges without moving them.
    // Their cross product is the middle's area even when rotated: at scale 1, a 200 by 100
    // rectangle with a middle from 0.25 to 0.75 both ways gives 100 * 50 = 5000, above the 4096
    // limit.
    const glm::vec2 across(e.world * glm::vec4(r.width * (plain.u1 - plain.u0), 0, 0, 0));
    const glm::vec2 up(e.world * glm::vec4(0, r.height * (plain.v1 - plain.v0), 0, 0));
    if (std::abs(across.x * up.y - across.y * up.x) < minFlatArea) return false;
    const platform::Color c = e.drawColor;
    // The same product of texel and tint that the textured shader would compute, worked out once
    // here.
    const platform::Color flat{c.r * plain.color.r, c.g * plain.color.g, c.b * plain.color.b, c.a * plain.color.a};
    // The sprite covers the rectangle with texture coordinates equal to the fractions
    // of it, so each cell of the grid keeps the coordinates it had in the whole quad.
    const float us[4] = {0, plain.u0, plain.u1, 1}, vs[4] = {0, plain.v0, plain.v1, 1};
    auto vertex = [&](float u, float v, const platform::Color& colour) {
        const glm::vec4 p = e.world * glm::vec4(r.x + u * r.width, r.y + v * r.height, 0, 1);
        return Vertex{p.x, p.y, p.z, u, v, colour.r, colour.g, colour.b, colour.a};
    };
    auto cell = [&](int i, int j, GLuint cellTexture, const platform::Color& colour) {
        // A plain area that reaches the sprite's edge leaves empty cells, such as the left column
        // when u0 is 0; they are skipped.
        if (us[i + 1] <= us[i] || vs[j + 1] <= vs[j]) return;
        const Vertex a = vertex(us[i], vs[j], colour), b = vertex(us[i + 1], vs[j], colour);
        const Vertex cc = vertex(us[i + 1], vs[j + 1], colour), d = vertex(us[i], vs[j + 1], colour);
        AddTriangle(cellTexture, a, b, cc);
        AddTriangle(cellTexture, a, cc, d);
    };
    // The frame first, then the middle: the cells do not overlap, so the order leaves
    // the picture alone, and the frame's cells stay in one batch.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (i != 1 || j != 1) cell(i, j, texture, c);
    cell(1, 1, 0, flat);
    return true;
}

void UiRenderer::AddText(const platform::UiElement& e, const platform::Text& text) {
    if (text.text.empty() || e.drawColor.a <= 0.0f || text.fontSize <= 0.0f) return;
    FontAtlas* font = Font(text);
    if (!font) return;
    const float size = text.fontSize;
    const platform::Rect& r = e.rect;
    const std::vector<std::string> lines = font->WrapLines(text.text, size, text.wrap ? r.width : 0.0f);
    const float lineHeight = font->LineHeight(size);
    const float block = lineHeight * static_cast<float>(lines.size());
    const int align = static_cast<int>(text.alignment);
    // Alignment values run row by row, three columns each (left, centre, right): 5 gives row 1 and
    // column 2, middle right. Reordering the enum would break this.
    const int row = align / 3, column = align % 3;  // row 0 upper, 1 middle, 2 lower
    // Y grows upwards, so lines are placed from the top edge down. With height 100 and a block of
    // 40, the middle row starts at 70 and ends at 30.
    float top = r.y + r.height;
    if (row == 1) top = r.y + (r.height + block) * 0.5f;
    if (row == 2) top = r.y + block;
    // The line's box is its line height; the baseline sits a centred ascent below its top.
    const float baselineDrop = (lineHeight + font->Ascent(size) - (lineHeight - font->Ascent(size))) * 0.5f;
    // The glyphs of all lines are laid out once, then layer emits them again for each offset and
    // colour.
    glyphs.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = font->Measure(lines[i], size);
        float x = r.x;
        if (column == 1) x = r.x + (r.width - width) * 0.5f;
        if (column == 2) x = r.x + r.width - width;
        const float baseline = top - static_cast<float>(i) * lineHeight - baselineDrop;
        font->LayOutLine(lines[i], size, {x, baseline}, glyphs);
    }
    const GLuint texture = font->texture();
    auto layer = [&](const platform::Color& c, float dx, float dy) {
        auto vertex = [&](float x, float y, float u, float v) {
            const glm::vec4 p = e.world * glm::vec4(x + dx, y + dy, 0, 1);
            return Vertex{p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
        };
        for (const GlyphQuad& g : glyphs) {
            const Vertex a = vertex(g.min.x, g.min.y, g.uvMin.x, g.uvMin.y);
            const Vertex b = vertex(g.max.x, g.min.y, g.uvMax.x, g.uvMin.y);
            const Vertex cc = vertex(g.max.x, g.max.y, g.uvMax.x, g.uvMax.y);
            const Vertex d = vertex(g.min.x, g.max.y, g.uvMin.x, g.uvMax.y);
            AddTriangle(texture, a, b, cc);
            AddTriangle(texture, a, cc, d);
        }
    };
    const platform::Color o = text.outlineColor;
    if (text.outlineWidth > 0.0f && o.a > 0.0f) {
        // The glyphs drawn again round the text, and once further down as a shadow.
        const platform::Color band(o.r, o.g, o.b, o.a * e.drawColor.a);
        const float w = text.outlineWidth;
        layer(band, 0, -2.0f * w);
        // About one over the square root of two, which puts the diagonal copies at the same
        // distance from the text as the straight ones. With the shadow and the text itself, an
        // outlined glyph is drawn ten times.
        constexpr float diagonal = 0.7071f;
        const float ring[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                  {diagonal, diagonal}, {-diagonal, diagonal}, {diagonal, -diagonal}, {-diagonal, -diagonal}};
        for (const auto& d : ring) layer(band, d[0] * w, d[1] * w);
    }
    // Last, so that the text covers its own outline.
    layer(e.drawColor, 0, 0);
}

namespace {

// Whether a screen-space element's rectangle (grown by its height for text, whose glyphs
// may spill over) reaches into the rectangle its masks clip it to. Those that do not,
// such as the rows of a long list scrolled out of its view, need no vertices and would
// only split the batches of the rows that show.
bool ReachesClip(const platform::UiElement& e, bool isText) {
    const float grow = isText ? std::abs(e.rect.height) : 0.0f;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Bit 0 of i picks the right side and bit 1 the upper one. Taking bounds over all four
    // transformed corners keeps the test right for rotated elements, though it may let through
    // some that miss the clip.
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 p = e.world * glm::vec4(e.rect.x + (i & 1 ? e.rect.width + grow : -grow),
                                                e.rect.y + (i & 2 ? e.rect.height + grow : -grow), 0, 1);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return x1 >= e.clip.x && x0 <= e.clip.x + e.clip.width && y1 >= e.clip.y && y0 <= e.clip.y + e.clip.height;
}

}  // namespace

// Masks apply only on screen; in world space the clip is ignored throughout.
void UiRenderer::Build(const std::vector<platform::UiElement>& elements, bool screen) {
    vertices.clear();
    triangleBatches.clear();
    batchCount = 0;
    screenSpace = screen;
    for (const platform::UiElement& e : elements) {
        current = &e;
        if (e.clipped && screen && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
        // An element whose graphic is null or of another kind adds nothing.
        if (auto* image = dynamic_cast<const platform::Image*>(e.graphic)) {
            if (!e.clipped || !screen || ReachesClip(e, false)) AddImage(e, *image);
        } else if (auto* text = dynamic_cast<const platform::Text*>(e.graphic)) {
            if (!e.clipped || !screen || ReachesClip(e, true)) AddText(e, *text);
        }
    }
    current = nullptr;
    // Lay the triangles out batch after batch, each batch's in the order they came.
    std::size_t next = 0;
    // Batch sizes of 6, 3 and 6 vertices start at 0, 6 and 9. Each count is then set to zero to
    // serve as the write position below, and is back at its full value once all triangles are
    // copied.
    for (std::size_t i = 0; i < batchCount; ++i) {
        batches[i].first = next;
        next += batches[i].count;
        batches[i].count = 0;
    }
    batchedVertices.resize(vertices.size());
    for (std::size_t t = 0; t < triangleBatches.size(); ++t) {
        Batch& b = batches[triangleBatches[t]];
        std::copy(vertices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                  vertices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3),
                  batchedVertices.begin() + static_cast<std::ptrdiff_t>(b.first + b.count));
        b.count += 3;
    }
}

// Expects the caller to have set the depth state. On return blending is left on and face culling
// off.
void UiRenderer::Submit(const glm::mat4& projection, RenderStats& stats) {
    if (vertices.empty() || !program.valid()) return;
    // Each program keeps its own projection, and glUniform calls write to the program in use.
    // Setting both here lets the loop below switch programs without touching uniforms.
    if (flatProgram.valid()) {
        flatProgram.Use();
        glUniformMatrix4fv(uFlatProjection, 1, GL_FALSE, glm::value_ptr(projection));
    }
    program.Use();
    glUniformMatrix4fv(uProjection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(program.Uniform("uTexture"), 0);
    // Matches the textured program made current just above; the two must agree, or the first batch
    // would draw with the wrong program.
    bool flatInUse = false;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    // The vertex array does not restore this binding, and the upload writes to whichever buffer is
    // bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    StreamToBoundArrayBuffer(batchedVertices.data(), batchedVertices.size() * sizeof(Vertex), capacity);
    glEnable(GL_BLEND);
    // Colours are blended as not premultiplied, while alpha builds up separately: 0.5 drawn over
    // 0.5 leaves 0.75 in the target.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Mirrored elements reverse their triangles' winding and would vanish with culling on.
    glDisable(GL_CULL_FACE);
    for (std::size_t i = 0; i < batchCount; ++i) {
        const Batch& b = batches[i];
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.clip[0] + clipOrigin[0], b.clip[1] + clipOrigin[1], b.clip[2], b.clip[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const bool flat = b.texture == 0;
        if (flat && !flatProgram.valid()) continue;
        if (flat != flatInUse) {
            (flat ? flatProgram : program).Use();
            flatInUse = flat;
        }
        if (!flat) glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
        stats.triangles += static_cast<int>(b.count / 3);
    }
    // A scissor left on would also cut later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void UiRenderer::DrawScreen(const std::vector<platform::UiElement>& elements, glm::vec2 low, glm::vec2 high,
                            RenderStats& stats) {
    // Masks clip in screen points; the scissor wants pixels of the target.
    clipOrigin[0] = static_cast<int>(std::lround(-low.x));
    // With low.y = -40, screen point 0 lies 40 pixels above the target's lower edge, so 40 is
    // added to every clip. This takes one screen point as one pixel.
    clipOrigin[1] = static_cast<int>(std::lround(-low.y));
    Build(elements, true);
    // On screen the drawing order alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    Submit(glm::ortho(low.x, high.x, low.y, high.y, -1.0f, 1.0f), stats);
}

void UiRenderer::DrawWorld(const std::vector<platform::UiElement>& elements, const glm::mat4& viewProjection,
                           RenderStats& stats) {
    clipOrigin[0] = clipOrigin[1] = 0;
    Build(elements, false);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Elements are hidden by nearer scene surfaces but write no depth, so translucent ones do not
    // block those drawn after them.
    glDepthMask(GL_FALSE);
    Submit(viewProjection, stats);
}

}  // namespace frontend
