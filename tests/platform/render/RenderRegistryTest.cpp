/*
 * Checks the scene system that lists renderers and lights. Components enter the lists when
 * switched on, leave when switched off or destroyed, and come back in creation order. The tests
 * toggle components or their nodes and compare the result with expected pointers; the last one
 * makes scene validation fail on a renderer that never registered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Invariant.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

using RenderRegistryTest = testing_support::SceneFixture;

// Leaves out null entries, so a gap in the registry's list is no difference. A scene without the
// registry gives an empty list.
std::vector<const Renderer*> Listed(Scene& scene) {
    std::vector<const Renderer*> out;
    if (auto* registry = scene.FindSystem<RenderRegistry>())
        for (const Renderer* r : registry->renderers())
            if (r) out.push_back(r);
    return out;
}

TEST_F(RenderRegistryTest, ListsWhatIsSwitchedOnInTheOrderTheSceneMadeIt) {
    auto& a = CreateNode("a").AddComponent<MeshRenderer>();
    Node& bNode = CreateNode("b");
    auto& b = bNode.AddComponent<MeshRenderer>();
    auto& c = CreateNode("c").AddComponent<MeshRenderer>();
    EXPECT_EQ(Listed(*scene), (std::vector<const Renderer*>{&a, &b, &c}));

    // Switched off and on again, by the component or by its node: back in its place.
    a.setEnabled(false);
    bNode.SetActive(false);
    EXPECT_EQ(Listed(*scene), (std::vector<const Renderer*>{&c}));
    // Switched on in the reverse order, b before a, so merely appending would give c, b, a.
    bNode.SetActive(true);
    a.setEnabled(true);
    EXPECT_EQ(Listed(*scene), (std::vector<const Renderer*>{&a, &b, &c}));

    // Many switched off tidy the list; the rest keep their order.
    std::vector<MeshRenderer*> more;
    for (int i = 0; i < 100; ++i) more.push_back(&CreateNode("m").AddComponent<MeshRenderer>());
    for (int i = 0; i < 100; ++i)
        if (i % 3) more[static_cast<std::size_t>(i)]->setEnabled(false);
    // Number 1 is one of the 66 just switched off; it must return between 0 and 3, not at the end.
    more[1]->setEnabled(true);
    std::vector<const Renderer*> expected{&a, &b, &c};
    for (int i = 0; i < 100; ++i)
        if (i % 3 == 0 || i == 1) expected.push_back(more[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Listed(*scene), expected);

    DestroyImmediate(&b.node());
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Listed(*scene), expected);
}

TEST_F(RenderRegistryTest, ListsLightsWhileSwitchedOn) {
    auto& sun = CreateNode("sun").AddComponent<Light>();
    auto& lamp = CreateNode("lamp").AddComponent<Light>();
    auto* registry = scene->FindSystem<RenderRegistry>();
    ASSERT_NE(registry, nullptr);
    // Compared directly, with no null filter: the list of lights may have no gaps.
    EXPECT_EQ(registry->lights(), (std::vector<Light*>{&sun, &lamp}));
    sun.setEnabled(false);
    EXPECT_EQ(registry->lights(), (std::vector<Light*>{&lamp}));
    sun.setEnabled(true);
    EXPECT_EQ(registry->lights(), (std::vector<Light*>{&sun, &lamp}));
}

// A renderer that forgets to call the base OnEnable: on, but never registered.
class ForgetfulRenderer : public MeshRenderer {
public:
    void OnEnable() override {}
};

TEST_F(RenderRegistryTest, ARegistryOutOfStepWithTheSceneFailsTheSceneValidation) {
#ifdef NDEBUG
    GTEST_SKIP() << "release build: runtime checks are off";
#endif
    CreateNode("kept").AddComponent<MeshRenderer>();
    // Passes with a registered renderer, so the death below comes from the forgotten one.
    scene->Validate();
    CreateNode("forgotten").AddComponent<ForgetfulRenderer>();
    EXPECT_DEATH(scene->Validate(), "a switched-on renderer is missing from the registry");
    // Where the frame loop validates the scene (every eighth frame), the next ones find it.
    if (kDeepChecks) {
        // Eight frames in a row include a validating one, whatever the frame count is now.
        EXPECT_DEATH(Step(8), "a switched-on renderer is missing from the registry");
    }
}

}  // namespace
