#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

class CarWithAI;
class CarSlot;

/// The level generator. While a level runs only its screen test and its exit-route
/// builder are used, so the component switches its own node off when it is created
/// and is reached through Instance().
class LevelGenerator : public platform::Component {
public:
    /// Reference screen size in pixels that screen positions are divided by.
    glm::ivec2 screenSize{1080, 1920};
    /// Preferred horizontal band (x lower, y upper bound) as a share of screenSize.
    glm::vec2 widthRatio{0, 1};
    /// Preferred vertical band, likewise.
    glm::vec2 heightRatio{0, 1};
    /// The main camera, taken at creation.
    platform::Ref<platform::Camera> _camera;

    /// The generator of the game scene, set when it is created.
    static LevelGenerator* Instance();

    /// Whether `pos` projects into the reference screen (bounds inclusive), or into
    /// the preferred band with `isPreferedBorder`. Never true behind the camera.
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
};
