#pragma once

#include <glm/vec3.hpp>

#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace testing_support {

/// The road fixture (ready to drive) as a level in play: a main camera looking straight
/// down on junction 0 from 60 up, the level generator with its screen test at the
/// screen's size, the game flow (UIManager with 10 moves) and the streak banner, and
/// LevelContent on the network's root.
class LevelFixture : public SceneFixture {
protected:
    LevelFixture() {
        platform::Node& cameraNode = CreateNode("Camera");
        camera = &cameraNode.AddComponent<platform::Camera>();
        camera->isMain = true;
        LookAt({0, 0, 0}, 60);
        generator = &CreateNode("LevelGenerator").AddComponent<LevelGenerator>();
        generator->screenSize = {platform::Screen::width(), platform::Screen::height()};
        flow = &CreateNode("UIManager").AddComponent<UIManager>();
        flow->MoveCount = 10;
        streak = &CreateNode("CrashStreakUI").AddComponent<CrashStreakUI>();
        net.Attach(*scene);
        level = &net.root()->AddComponent<LevelContent>();
    }

    /// Puts the camera `height` above `point`, looking straight down.
    void LookAt(glm::vec3 point, float height) {
        camera->node().setPosition(point + glm::vec3(0, height, 0));
        camera->node().setEulerAngles({90, 0, 0});
    }

    RoadFixture net{true};
    platform::Camera* camera = nullptr;
    LevelGenerator* generator = nullptr;
    UIManager* flow = nullptr;
    CrashStreakUI* streak = nullptr;
    LevelContent* level = nullptr;
};

}  // namespace testing_support
