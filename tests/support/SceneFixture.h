#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace testing_support {

/// A fresh scene with every static reset, seeded randomness and captured log;
/// `Step` runs frames at a fixed delta (1/60 s unless told otherwise).
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        platform::Statics::ResetAll();
        platform::Random::InitState(1234);
        scene = std::make_unique<platform::Scene>();
        engine = std::make_unique<platform::Engine>(*scene);
    }
    ~SceneFixture() override {
        engine.reset();
        scene.reset();
        platform::Statics::ResetAll();
    }

    void Step(int frames = 1, float delta = 1.0f / 60.0f) { engine->Run(frames, delta); }
    /// Frames of `delta` until `seconds` of real time have passed.
    void StepSeconds(double seconds, float delta = 1.0f / 60.0f) { engine->RunFor(seconds, delta); }

    platform::Node& CreateNode(const char* name = "Node", platform::Node* parent = nullptr) {
        return scene->CreateNode(name, parent);
    }

    platform::LogCapture log;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::Engine> engine;
};

}  // namespace testing_support
