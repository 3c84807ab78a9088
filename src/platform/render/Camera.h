#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"

namespace platform {

/// A perspective camera on its node. It looks along the node's forward (+z) with
/// the node's up as up; its view space is the node's frame without scale (x right,
/// y up, z forward, left-handed). Screen points are pixels of the screen it renders
/// to (platform::Screen), origin bottom-left; viewport points are 0 to 1 likewise.
/// Depths are distances along the camera's forward: negative behind the camera.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60;
    /// Distance of the near and far clipping planes, world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// The scene's main camera candidate (see main()).
    bool isMain = false;
    /// What the renderer clears the screen to before drawing this camera.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// A shake of the picture only: a move along the camera's own axes (world units) and
    /// a turn about them (degrees, x pitch, y yaw, z roll) that the frontend draws with.
    /// Rays and projections below ignore it, so taps and on-screen tests never move.
    glm::vec3 drawOffset{0.0f};
    glm::vec3 drawTilt{0.0f};

    /// The first active and enabled camera, in creation order, flagged `isMain` in
    /// the active scene; null when there is none.
    static Camera* main();

    /// Width over height: the screen's unless set with setAspect.
    float aspect() const;
    /// Overrides the aspect until ResetAspect; a value of 0 or below resets.
    void setAspect(float value);
    void ResetAspect();
    int pixelWidth() const;
    int pixelHeight() const;

    /// World to view space (left-handed, +z forward), as the renderer uses it.
    glm::mat4 worldToCameraMatrix() const;
    /// View space to clip space; depth maps near..far to -1..1 (OpenGL ES).
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const;
    /// What the picture is drawn with: the view above shaken by drawOffset and drawTilt.
    glm::mat4 drawWorldToCameraMatrix() const;
    glm::mat4 drawViewProjectionMatrix() const;
    glm::vec3 drawPosition() const;

    /// (x, y) in pixels from the bottom-left, z = depth along the camera's forward.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// (x, y) from 0 to 1 across the view, z = depth along the camera's forward.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// The world point seen at screen pixel (x, y) at depth z.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// Ray from the near plane through screen pixel (x, y), unit direction.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float aspectOverride = 0;
};

}  // namespace platform
