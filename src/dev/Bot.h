#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "dev/TapScript.h"
#include "platform/input/InputSource.h"

namespace platform {
class Camera;
class Scene;
}  // namespace platform

class CarWithAI;

namespace dev {

/// A player that plays through the same input path as a person: each frame it looks at
/// the level through the main camera (which cars are on screen, standing or moving, where
/// their roads take them) and taps the screen point over a car when a tap promises a crash.
class Bot : public platform::InputSource {
public:
    /// A car that could be tapped now, with what the look-ahead expects of a tap.
    struct Candidate {
        std::string car;
        const CarWithAI* vehicle = nullptr;
        glm::vec2 point{0, 0};
        bool standing = false;
        /// Cars the look-ahead sees the tap bring into a crash on screen (0: none).
        int hits = 0;
        /// Seconds from the tap to the first expected crash; 0 when none is expected.
        double crashIn = 0;
    };

    /// How daring the look-ahead is; a retry of a lost level plays with the next style.
    struct Style {
        /// Centre distance at which two cars are taken to touch, world units.
        float reach = 3.0f;
        /// Seconds of look-ahead.
        float horizon = 1.5f;
        /// Seconds without a promising tap after which the best near miss is tapped.
        float patience = 12.0f;
        /// Waits for a tap that promises every crash still needed, until half its patience.
        bool ambitious = false;
    };
    static Style StyleOfAttempt(int attempt);

    /// Whether a world point shows in the level's play area (on screen, inside the edge,
    /// between the interface's bars), with its screen point.
    static bool InPlayArea(const platform::Camera& camera, const glm::vec3& world, glm::vec2* point = nullptr);
    /// The play area's lowest and highest screen rows, as shares of the screen's height.
    static glm::vec2 PlayBand();

    /// Every untouched car on screen, with no look-ahead (`hits` 0), in scene order.
    static std::vector<Candidate> InView(const platform::Scene& scene, const platform::Camera& camera);

    /// Every untouched car on screen, the promising ones first (most hits, soonest crash).
    static std::vector<Candidate> Look(const platform::Scene& scene, const platform::Camera& camera,
                                       const Style& style);

    Bot();
    explicit Bot(const Style& theStyle) : style(theStyle) {}
    void SetStyle(const Style& value) { style = value; }

    /// The real time at which the level started; taps are recorded relative to it, and
    /// the bot waits until it is set.
    void StartLevel(double now);
    void StopLevel() { playing = false; }

    /// The taps made in this level, in the replay's form (level time, screen point).
    const std::vector<TapScript::Tap>& taps() const { return made; }

    void Poll(platform::InputEvents& events) override;

private:
    /// Presses and releases at `point` this frame and records the tap.
    void Tap(platform::InputEvents& events, double now, glm::vec2 point);
    Style style;
    bool playing = false;
    double levelStart = 0;
    double lastTap = 0;
    double lastPromise = 0;
    double busyUntil = 0;
    std::vector<TapScript::Tap> made;
};

}  // namespace dev
