#pragma once

#include <functional>

namespace platform {

class Scene;

/// Runs frames of a scene. One frame, in this order:
///  1. run tasks posted to the MainThreadQueue, refresh Input, then the `pollInput` hook;
///  2. advance time by the real frame delta (game time by delta × time scale);
///  3. fixed steps of 0.02 s of game time while game time allows: every FixedUpdate,
///     then the scene systems (the physics step and its trigger contacts);
///  4. Start of components that became active since the last frame;
///  5. Update;
///  6. resume routines whose waits have ended;
///  7. advance tweens (game-time tweens by the game delta, real-time ones by the real delta);
///  8. LateUpdate;
///  9. end-of-frame destruction (then, in builds with deep checks, Scene::Validate
///     every eighth frame);
/// 10. render (the `render` hook).
/// Headless runs pass a fixed delta, which makes them deterministic.
class Engine {
public:
    explicit Engine(Scene& scene) : target(scene) {}

    std::function<void()> pollInput;
    std::function<void()> render;

    void Frame(float realDelta);
    /// `count` frames of `delta` seconds each.
    void Run(int count, float delta = 1.0f / 60.0f);
    /// Frames of `delta` until at least `seconds` of real time have passed.
    void RunFor(double seconds, float delta = 1.0f / 60.0f);

    Scene& scene() const { return target; }

private:
    Scene& target;
};

}  // namespace platform
