#include <gtest/gtest.h>

#include <string>

#include "platform/core/BlockPool.h"
#include "platform/core/Invariant.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// The checks are off in release builds, where these faults are left undefined.
#ifdef NDEBUG
#define SKIP_WITHOUT_CHECKS() GTEST_SKIP() << "release build: runtime checks are off"
#else
#define SKIP_WITHOUT_CHECKS() static_cast<void>(0)
#endif

using RuntimeChecksDeathTest = testing_support::SceneFixture;

TEST_F(RuntimeChecksDeathTest, ReadingThroughARefWithoutALiveTargetStopsTheProgram) {
    SKIP_WITHOUT_CHECKS();
    Node& node = CreateNode("gone");
    Ref<Node> destroyed = node;
    DestroyImmediate(node);
    Ref<Node> unset;
    ASSERT_FALSE(destroyed);
    for (const Ref<Node>* ref : {&destroyed, &unset}) {
        EXPECT_DEATH(static_cast<void>((**ref).name), "Ref dereferenced while its target is destroyed or unset");
        EXPECT_DEATH(static_cast<void>((*ref)->name), "Ref read through while its target is destroyed or unset");
    }
}

TEST_F(RuntimeChecksDeathTest, ABlockGivenBackToThePoolTwiceStopsTheProgram) {
    SKIP_WITHOUT_CHECKS();
    // Under AddressSanitizer the pool hands blocks to the heap, which reports it itself.
    const char* either = "given back to the pool twice|double-free";
    EXPECT_DEATH(
        {
            void* block = BlockPool::Allocate(48);
            BlockPool::Free(block, 48);
            BlockPool::Free(block, 48);
        },
        either);
    EXPECT_DEATH(
        {
            void* block = BlockPool::AllocateLineAligned(128);
            BlockPool::FreeLineAligned(block, 128);
            BlockPool::FreeLineAligned(block, 128);
        },
        either);
}

// A component that comes and goes, switches itself on and off and moves its node, so
// that every list of the scene changes between the checks.
class Churn : public Component {
public:
    void Update() override {
        ++frames;
        node().setLocalPosition(node().localPosition() + glm::vec3(0, 0, 1));
        if (frames % 3 == 0) Destroy(&node().AddChild("brief").AddComponent<Churn>().node());
        if (frames % 4 == 0 && node().children().size() > 1) DestroyImmediate(node().children().front().get());
    }
    int frames = 0;
};

TEST_F(RuntimeChecksDeathTest, AScenePassesItsValidationThroughAdditionsRemovalsAndMoves) {
    SKIP_WITHOUT_CHECKS();
    Node& root = CreateNode("root");
    root.AddComponent<Churn>();
    Node& child = root.AddChild("child");
    child.AddComponent<Churn>();
    child.AddChild("grandchild").AddComponent<Churn>();
    Ref<Node> off = root.AddChild("off");
    off->AddComponent<Churn>();
    for (int frame = 0; frame < 12; ++frame) {
        if (off) off->SetActive(frame % 2 == 0);
        root.setLocalScale(glm::vec3(1.0f + 0.1f * static_cast<float>(frame)));
        Step();
        scene->Validate();
    }
    SUCCEED();
}

}  // namespace
