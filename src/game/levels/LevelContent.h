#pragma once

#include <cstdint>
#include <vector>

#include "game/levels/GameMode.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/routine/Routine.h"
#include "platform/spline/SplinePath.h"

class CarSlot;

/// The root of a playable level template: the level's numbers for the game flow,
/// the environment and decoration it wants, its camera set-up, and the spawn loop
/// that brings a new car in at an off-screen spawner every 0.5 s of game time.
class LevelContent : public platform::Component {
public:
    ::GameMode GameMode = ::GameMode::ERROR;
    /// Taps the player may make in this level.
    std::int32_t MoveCount = 3;
    /// Crashes needed to win the level.
    std::int32_t TargetCrash = 2;
    /// The point the camera orbits and looks at.
    platform::Ref<platform::Node> cameraTarget;
    /// Optional pose the camera starts from.
    platform::Ref<platform::Node> camStartPos;
    /// Camera distance from the target, world units.
    float camZoom = 1;
    /// Horizontal field of view the level wants, degrees.
    float camFov = 55;
    /// Index into the catalogue's environments.
    std::int32_t EnvironmentIndex = 0;
    /// Indices of the catalogue's in-list decoration this level switches on.
    std::vector<std::int32_t> IncludeIndices;
    /// Indices of the catalogue's out-list decoration this level switches off.
    std::vector<std::int32_t> OutIndices;
    /// Parent of spawned cars.
    platform::Ref<platform::Node> CarParent;
    /// Entry slots off the screen through which new cars come in, tried in order.
    std::vector<platform::Ref<CarSlot>> Spawners;
    /// Seconds after the last accepted tap on any car within which a crashing car
    /// still triggers the car behind it.
    float TriggerTimePerTap = 2;
    /// Seconds of game time a timed (TIME) level's countdown starts from.
    float levelTime = 60;
    /// Cars outside the visible road: one less per spawn, one more per exit.
    std::int32_t outsideCarCount = 10;
    /// Most cars on the road (placed and spawned; wrecks not counted) that the spawn
    /// loop fills the level up to, so that waiting meets the same traffic as playing
    /// and queues do not pile up for free; -1 for no bound.
    std::int32_t maxCarsOnRoad = -1;

    /// The content of the level currently in the scene; set when it is created and
    /// replaced by the next level's, never cleared (it reads empty once destroyed).
    static LevelContent* Instance() { return instance.get(); }

    platform::Node* CameraTarget() const { return cameraTarget.get(); }
    platform::Node* CamStartPos() const { return camStartPos.get(); }

    /// A car left the map.
    void OnCarExit();
    /// Brings one new car onto `raod`, with a random route off the screen. `spawner`
    /// offered the road and is not otherwise used.
    void SpawnCar(CarSlot* spawner, platform::SplinePath* raod);
    /// Cars of this level on the road now: under its root, not wrecked.
    int CarsOnRoad() const;
    /// One attempt: the first spawner, in list order, that offers a road gets a car,
    /// unless the road already holds `maxCarsOnRoad` cars.
    void TrySpawnCars();
    /// Every 0.5 s of game time, TrySpawnCars, for as long as the level lives.
    platform::Routine TrySpawnLoop();

    /// The vertical field of view (degrees) that gives `horizontalFov` at `aspect`
    /// (width over height).
    static float VerticalFieldOfView(float horizontalFov, float aspect);

    void Awake() override;
    void Start() override;

private:
    static inline platform::Ref<LevelContent> instance;
    static platform::StaticReset reset;
};
