/*
 * Renders a node tree as a standalone picture: it copies the tree into a temporary scene, measures
 * its meshes, places a camera and a light to suit, draws once and reads the pixels into a texture.
 * The temporary scene lives only for the inner block of Draw. The framebuffer binding and viewport
 * are saved before it and restored on the way out, whether or not a picture came of it.
 */
#include "frontend/gl/GlPictureRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "frontend/gl/RenderStats.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

namespace frontend {

namespace {

/// The world-space box round every mesh under `root` that is active; false when none.
bool MeshBox(const platform::Node& root, glm::vec3& low, glm::vec3& high) {
    // Until the first corner arrives low and high are simply overwritten, so the caller's starting
    // values never widen the box.
    bool any = false;
    auto add = [&](const platform::Node& node, const platform::Bounds& b) {
        const glm::mat4& m = node.localToWorldMatrix();
        // The bits of i pick the corner: 5 (binary 101) takes max x, min y and max z. All eight
        // are transformed because under rotation any of them can become the extreme one.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
            const glm::vec3 p(m * glm::vec4(corner, 1));
            low = any ? glm::min(low, p) : p;
            high = any ? glm::max(high, p) : p;
            any = true;
        }
    };
    for (const platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>())
        if (r->enabled() && r->mesh) add(r->node(), r->mesh->bounds());
    for (const platform::SkinnedMeshRenderer* r : root.GetComponentsInChildren<platform::SkinnedMeshRenderer>())
        if (r->enabled() && r->sharedMesh) add(r->node(), r->sharedMesh->bounds());
    return any;
}

}  // namespace

GlPictureRenderer::GlPictureRenderer() : sceneRenderer(textures) {}

bool GlPictureRenderer::Draw(const platform::Node& tree, const platform::Color& background, int width, int height,
                             platform::Texture& into) {
    if (width <= 0 || height <= 0) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool drawn = false;
    {
        // A scene of its own, so the game's lookups and its frame never see the copy.
        platform::Scene studio;
        platform::Node& subject = studio.Instantiate(tree);
        glm::vec3 low(0), high(0);
        if (MeshBox(subject, low, high) && target.Resize(width, height)) {
            const glm::vec3 centre = (low + high) * 0.5f;
            // Half the box's diagonal, with a floor that keeps the camera distance and clip range
            // above zero for a mesh shrunk to a point.
            const float radius = std::max(0.1f, glm::length(high - low) * 0.5f);
            platform::Node& eye = studio.CreateNode("Camera");
            auto& camera = eye.AddComponent<platform::Camera>();
            camera.fieldOfView = 30;
            camera.setAspect(static_cast<float>(width) / static_cast<float>(height));
            camera.backgroundColor = background;
            // A little inside the bounding sphere: a car is long and low, its box's corners empty.
            const float distance = radius / std::sin(glm::radians(camera.fieldOfView * 0.5f)) * 0.9f;
            // The clip planes lie two radii either side of the centre. For radius 2 the distance
            // is 2 / sin(15°) * 0.9, about 6.95, giving planes at about 2.95 and 10.95.
            camera.nearClipPlane = std::max(0.01f, distance - radius * 2);
            camera.farClipPlane = distance + radius * 2;
            // From the front right and above: the body's nose, one side and its roof.
            const glm::vec3 from = glm::normalize(glm::vec3(0.8f, 0.75f, 1.0f));
            eye.setPosition(centre + from * distance);
            eye.LookAt(centre);
            platform::Node& sun = studio.CreateNode("Sun");
            sun.setLocalEulerAngles({50, 330, 0});
            auto& light = sun.AddComponent<platform::Light>();
            light.type = platform::Light::Type::Directional;
            light.intensity = 1.1f;
            target.Bind();
            RenderStats stats;
            sceneRenderer.Draw(studio, camera, width, height, stats);
            // Without a draw call the pixels are not read and the caller's texture is left
            // untouched.
            drawn = stats.drawCalls > 0 && into.SetPixels(width, height, target.ReadPixels());
        }
    }
    // Runs after the block above has destroyed the temporary scene and the copied tree.
    sceneRenderer.Sweep();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return drawn;
}

}  // namespace frontend
