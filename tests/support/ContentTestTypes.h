#pragma once

// Component, record and asset types shaped like the game's (slots with neighbour
// references, intersections nesting lists of slots, event channels), for the
// content tests, the fuzz target and the benchmark.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/content/TemplateRef.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {
class TypeRegistry;
}

namespace testing_support {

enum class TestDirection { FORWARD = 0, RIGHT = 1, LEFT = 2 };

class TestEvent : public platform::Asset {
public:
    bool logRaise = false;
    int raiseCount = 0;  // run-time state, not content
};

/// Read from ".clip" files by a file loader: the file's bytes are its samples.
class TestClip : public platform::Asset {
public:
    std::string samples;
};

class TestSlot;

struct TestMidPoints {
    std::vector<platform::Ref<platform::Node>> MidPoints;
};

struct TestIntersection {
    std::vector<platform::Ref<TestSlot>> RoadDatas;
    std::vector<platform::Ref<TestSlot>> Sources;
    TestMidPoints centre;
};

class TestSlot : public platform::Component {
public:
    int IntersectionNo = -1;
    platform::Ref<TestSlot> Forward;
    float CurveRadiusMultiplier = 1;
    std::array<float, 3> handleLengths{};
    std::array<bool, 3> UseBezierCurve{};
    std::array<TestMidPoints, 3> customMidPoints;
    platform::Ref<platform::Node> splineParent;
    std::array<platform::Ref<TestSlot>, 3> NextSlots;
    std::vector<int> spawnebleRoadIndicies;
};

class ITestListener {
public:
    virtual ~ITestListener() = default;
    virtual void OnEventRaised() = 0;
};

class TestBaseWidget : public platform::Component {
public:
    float alpha = 1;
    platform::Ref<platform::Node> anchor;
};

class TestWidget : public TestBaseWidget, public ITestListener {
public:
    std::string text = "hello";
    void OnEventRaised() override {}
};

/// One field of every kind; records in Awake what its references point at.
class TestEverything : public platform::Component {
public:
    bool flag = false;
    int count = 3;
    float speed = 25;
    double percent = 0;
    std::string label = "car";
    TestDirection direction = TestDirection::FORWARD;
    glm::vec2 size{1, 1};
    glm::ivec2 cell{0, 0};
    glm::vec3 offset{0, 0, 0};
    platform::Color tint = platform::Color::white();
    platform::Ref<platform::Node> target;
    platform::Ref<TestSlot> slot;
    platform::Ref<ITestListener> listener;
    std::shared_ptr<TestEvent> onTap;
    std::shared_ptr<TestClip> clip;
    platform::TemplateRef<TestSlot> slotTemplate;
    std::vector<TestDirection> direcitons;
    std::vector<platform::Ref<platform::Node>> nodes;
    std::array<platform::Ref<TestSlot>, 3> slots;
    std::vector<std::shared_ptr<TestEvent>> events;
    std::vector<bool> switches;
    std::vector<std::string> logs;
    TestIntersection intersection;
    std::vector<TestIntersection> Intersections;

    // Run-time state, not content.
    bool awakeSawTarget = false;
    platform::Node* targetAtAwake = nullptr;
    void Awake() override {
        awakeSawTarget = static_cast<bool>(target);
        targetAtAwake = target.get();
    }
};

/// Declares the types above; safe to call again.
void RegisterContentTestTypes(platform::TypeRegistry& registry);

}  // namespace testing_support
