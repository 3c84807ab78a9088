/*
 * Turns a node's pose and the lens fields into view and projection matrices, and converts between
 * world points, viewport points, pixels and picking rays. Nothing derived is cached: each call
 * reads the node, the fields and the screen size again, so a change counts at once. The point and
 * ray conversions do the perspective maths by hand instead of using the matrices, so a change to
 * the projection has to be made in both. A file-wide list, kept up by enabling and disabling, is
 * what the main camera is chosen from.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

namespace platform {

namespace {

// Cameras that are on (enabled and active), so main() needs no scene walk. It follows
// live objects (OnDisable runs before any destruction), so it needs no static reset.
std::vector<Camera*> enabledCameras;

// A point on the camera plane would divide by zero; keep its side (0 counts as in front).
float SafeDepth(float z) {
    constexpr float minimum = 1e-7f;
    // Magnitudes from 1e-7 up pass unchanged; smaller ones keep their sign, so -1e-9 becomes -1e-7
    // and 0 becomes 1e-7.
    if (std::abs(z) >= minimum) return z;
    return z < 0 ? -minimum : minimum;
}

}  // namespace

Camera* Camera::main() {
    Scene* active = Scene::Active();
    Camera* best = nullptr;
    // The list is in order of enabling, and a camera switched off and on again moves to its end,
    // so the ids have to be compared.
    for (Camera* c : enabledCameras) {
        if (!c->isMain || !c->isActiveAndEnabled() || c->scene() != active) continue;
        // Instance ids grow with creation, so the smallest is the first created.
        if (!best || c->GetInstanceID() < best->GetInstanceID()) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    // Keeps a camera listed once even if it is enabled twice in a row.
    if (std::find(enabledCameras.begin(), enabledCameras.end(), this) == enabledCameras.end())
        enabledCameras.push_back(this);
}

void Camera::OnDisable() { std::erase(enabledCameras, this); }

float Camera::aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Zero stands for no override, so negative values are stored as 0 too.
void Camera::setAspect(float value) { aspectOverride = value > 0 ? value : 0; }

void Camera::ResetAspect() { aspectOverride = 0; }

int Camera::pixelWidth() const { return Screen::width(); }

int Camera::pixelHeight() const { return Screen::height(); }

glm::mat4 Camera::worldToCameraMatrix() const {
    const glm::quat inverseRotation = glm::inverse(node().rotation());
    // The translation applies first, bringing the camera to the origin before the inverse rotation
    // turns the world. Node scale is left out.
    return glm::mat4_cast(inverseRotation) * glm::translate(glm::mat4(1), -node().position());
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

glm::vec3 Camera::drawPosition() const { return node().position() + node().rotation() * drawOffset; }

glm::mat4 Camera::drawWorldToCameraMatrix() const {
    if (drawOffset == glm::vec3(0.0f) && drawTilt == glm::vec3(0.0f)) return worldToCameraMatrix();
    // The tilt turns about the camera's own axes, after its pose.
    const glm::quat tilt = glm::quat(glm::radians(drawTilt));
    // The offset runs along the untilted axes, since drawPosition() uses the node's rotation
    // without the tilt.
    const glm::quat inverseRotation = glm::inverse(node().rotation() * tilt);
    return glm::mat4_cast(inverseRotation) * glm::translate(glm::mat4(1), -drawPosition());
}

glm::mat4 Camera::drawViewProjectionMatrix() const { return projectionMatrix() * drawWorldToCameraMatrix(); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 view = glm::inverse(node().rotation()) * (world - node().position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = SafeDepth(view.z);
    // With a 60 degree field of view tanHalf is about 0.577, so at aspect 2 and depth 10 the right
    // edge lies at x = 11.55, giving 1 here and 1 in the viewport. Behind the camera the negative
    // depth mirrors x and y, so callers must check the sign of z.
    const float ndcX = view.x / (z * tanHalf * aspect());
    const float ndcY = view.y / (z * tanHalf);
    // Returns the true depth, not the adjusted one.
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = viewport.x * 2 - 1;
    const float ndcY = viewport.y * 2 - 1;
    const float depth = viewport.z;
    // At depth 0 every viewport point lands on the camera's position.
    const glm::vec3 view(ndcX * tanHalf * aspect() * depth, ndcY * tanHalf * depth, depth);
    return node().position() + node().rotation() * view;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth()),
                                 screen.y / static_cast<float>(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 through((viewport.x * 2 - 1) * tanHalf * aspect(), (viewport.y * 2 - 1) * tanHalf, 1);
    const glm::quat rotation = node().rotation();
    Ray ray;
    // `through` has depth 1, so scaling it before normalizing puts the origin exactly on the near
    // plane. Distances along the ray count from there, not from the camera.
    ray.origin = node().position() + rotation * (through * nearClipPlane);
    ray.direction = glm::normalize(rotation * through);
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight())});
}

}  // namespace platform
