#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/levels/LevelGeneratorSetup.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class CarWithAI;
class CarSlot;
class LevelContent;

/// The level generator. Authoring trims a general level to the camera's view
/// (GenerateLevel). While a level runs only its screen test and its exit-route
/// builder are used, so the component switches its own node off when it is created
/// and is reached through Instance().
class LevelGenerator : public platform::Component {
public:
    // Authoring ------------------------------------------------------------------------
    /// Most cars a generated level keeps; negative values are raised to 0.
    std::int32_t maxCarCount = 10;
    /// Most lights kept; 0 or less removes them all, -1 keeps every visible one.
    std::int32_t maxLightCount = 0;
    /// Most crossings kept; 0 or less removes them all, -1 keeps every visible one.
    std::int32_t maxCroswalkCount = 0;
    /// One entry per environment.
    std::vector<LevelGeneratorSetup> environments;
    /// The environment the generator works on.
    std::int32_t environmentIndex = 0;

    /// The current environment's general level; null without one (or with an index
    /// outside `environments`).
    LevelContent* GeneralLevel() const;
    platform::Node* trafficLightParent() const;
    platform::Node* croswalkParent() const;
    platform::Node* slotParent() const;

    /// Trims the general level to the main camera's view: crossings, lights and cars
    /// outside it go, the rest is thinned to the maxima at random, kept cars get a route
    /// off the screen, and the slots' visibility and the spawners are recorded.
    void GenerateLevel();
    /// A new list of the same elements in random order (each keyed by a random 128-bit id).
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list);
    /// Where the ray from `source` along its forward meets y = 0; +infinity on every
    /// axis when the ray runs parallel to the ground.
    static glm::vec3 GetIntersectionWithY0Plane(const platform::Node& source);
    void SetEnv(int envIndex);
    void RevertLevel();
    void SaveLevel();

    // Screen test and exit routes ----------------------------------------------------
    /// The reference screen size of the authoring set-up. Read from content and kept,
    /// but the screen test does not divide by it: positions are judged as a share of
    /// the screen the camera draws (IsInScreen), because dividing a smaller device's
    /// pixels by a larger reference would count cars beyond its edge as on screen.
    glm::ivec2 screenSize{1080, 1920};
    /// Preferred horizontal band (x lower, y upper bound) as a share of the drawn screen's width.
    glm::vec2 widthRatio{0, 1};
    /// Preferred vertical band, likewise.
    glm::vec2 heightRatio{0, 1};
    /// The play area: the vertical band of the drawn screen (lower, upper bound as a
    /// share of its height) left between the top bar and the bottom buttons. The plain
    /// screen test counts only this band as on screen, so no crash counts, no route
    /// ends and no car is tapped in view where the interface hides the road.
    glm::vec2 playHeightRatio{0, 1};
    /// The main camera, taken at creation.
    platform::Ref<platform::Camera> _camera;

    /// The generator of the game scene, set when it is created.
    static LevelGenerator* Instance();

    /// Whether `pos` projects into the play area of the screen the camera draws (bounds
    /// inclusive), or into the preferred band with `isPreferedBorder`. Never true behind
    /// the camera.
    bool IsInScreen(const glm::vec3& pos, bool isPreferedBorder);

    /// Appends to car.direcitons a random route from the car's slot to the first slot
    /// off the screen. With `inGame` the first turn only goes to neighbours on screen
    /// and a changed start road is installed through SetupDefultRoad; otherwise the
    /// new road is only stored in defaultRoad.
    void AddExitPathForCar(CarWithAI& car, bool inGame);

    /// Walks of the onward phase that pass this many slots times the level's slot
    /// count are taken to be loops and cut off.
    static constexpr int walkBoundPerSlot = 3;

    void Awake() override;

private:
    /// Number of slots in the level of `slot`, for the bound of the onward walk.
    static int SlotCountAround(const CarSlot& slot);
    const LevelGeneratorSetup* Environment() const;
};

template <class T>
std::vector<T> LevelGenerator::Shuffle(const std::vector<T>& list) {
    std::vector<std::pair<platform::Guid, std::size_t>> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) keys.emplace_back(platform::Random::NewGuid(), i);
    std::sort(keys.begin(), keys.end());
    std::vector<T> shuffled;
    shuffled.reserve(list.size());
    for (const auto& key : keys) shuffled.push_back(list[key.second]);
    return shuffled;
}
