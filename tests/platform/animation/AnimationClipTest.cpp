/*
 * Follows a keyframe clip from its JSON file to the pose of a node tree. The fixture writes a clip
 * and a template that uses it, and the animator advances its time each frame and applies every
 * curve to the node its path names. Other tests sample a clip directly to check times outside its
 * keys, and load faulty files, which must give no clip and log the reason.
 */
#include <gtest/gtest.h>

#include "platform/content/AssetDatabase.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {

/// A hand that runs a square in one second and fades out over its first half.
class AnimationClipTest : public testing_support::ContentFixture {
protected:
    AnimationClipTest() {
        // The hand reaches a new corner every quarter second while it turns and grows over the
        // whole clip. The alpha curve names no path, so it acts on the animator's own node, and it
        // uses only the first number of each value.
        WriteFile("clips/Square.json", R"({"format": 1, "asset": "AnimationClip", "fields": {
          "length": 1,
          "curves": [
            {"path": "Hand", "property": "Position", "keys": [
              {"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [100, 0, 0]},
              {"time": 0.5, "value": [100, 100, 0]}, {"time": 0.75, "value": [0, 100, 0]},
              {"time": 1, "value": [0, 0, 0]}]},
            {"path": "Hand", "property": "Rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 90]}]},
            {"path": "Hand", "property": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]},
            {"property": "Alpha", "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}
          ]}})");
        // The state gives no length of its own, so the length checked below can only come from the
        // clip.
        WriteFile("templates/Widget.json", R"({"format": 1, "root": {"name": "Widget",
          "components": [{"type": "CanvasGroup"},
                         {"type": "Animator", "fields": {"states": [{"name": "Eight", "clip": "clips/Square.json"}]}}],
          "children": [{"name": "Hand"}]}})");
    }
};

TEST_F(AnimationClipTest, AnAnimatorPosesItsTreeFromAClipFileAndLoops) {
    Node* widget = assets->Instantiate("templates/Widget.json", *scene);
    ASSERT_TRUE(widget) << (log.Entries().empty() ? "" : log.Entries().front().message);
    Node* hand = widget->Find("Hand");
    auto* group = widget->GetComponent<CanvasGroup>();
    auto* animator = widget->GetComponent<Animator>();
    ASSERT_EQ(animator->states.size(), 1u);
    EXPECT_FLOAT_EQ(animator->states[0].Length(), 1.0f) << "the state takes the clip's length";

    Step(1, 0.125f);  // Start poses at 0, then the first Update has not run yet
    Step(1, 0.25f);
    // 0.375 s: halfway between the second and third keys.
    const float t = animator->stateTime();
    EXPECT_NEAR(t, 0.375f, 1e-4f);
    EXPECT_NEAR(hand->localPosition().x, 100, 1e-3f);
    EXPECT_NEAR(hand->localPosition().y, 50, 1e-3f);
    // All from 0.375 s: x is 100 at both keys around it and y is halfway from 0 to 100. Scale is 1
    // + 2 * 0.375 = 1.75, and alpha, which reaches 0 at 0.5 s, is 1 - 0.375 / 0.5 = 0.25.
    EXPECT_NEAR(hand->localScale().x, 1 + 2 * 0.375f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4f);

    // Two seconds at half speed move the clip on by exactly its length, so the pose must come out
    // the same.
    animator->speed = 0.5f;
    Step(1, 2.0f);  // one more second of clip: 1.375, wrapped to 0.375
    EXPECT_NEAR(animator->normalizedTime(), 0.375f, 1e-4f);
    EXPECT_NEAR(hand->localPosition().y, 50, 1e-3f);
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4f) << "keys hold past the last one";
}

TEST_F(AnimationClipTest, CurvesHoldOutsideTheirKeysAndSkipMissingNodes) {
    AnimationClip clip;
    // No node has this name; the curve must be passed over without stopping the one after it.
    clip.curves.push_back({"Nowhere", AnimationClip::Property::Position, {{0, glm::vec3(5)}}});
    clip.curves.push_back({"", AnimationClip::Property::Position, {{0.5f, {1, 2, 3}}, {1.0f, {3, 2, 1}}}});
    Node& root = CreateNode("root");
    // Before the first key at 0.5 its value holds; 0.75 is halfway between the keys and gives (2,
    // 2, 2).
    clip.Sample(root, 0.1f);
    EXPECT_EQ(root.localPosition(), glm::vec3(1, 2, 3));
    clip.Sample(root, 0.75f);
    EXPECT_EQ(root.localPosition(), glm::vec3(2, 2, 2));
    // Sampling holds the last key far past the end; looping is the animator's work.
    clip.Sample(root, 7);
    EXPECT_EQ(root.localPosition(), glm::vec3(3, 2, 1));
}

TEST_F(AnimationClipTest, ABadClipIsRefusedWithItsFault) {
    // The second key is earlier than the first, and interpolation needs ascending times.
    WriteFile("clips/Bad.json", R"({"format": 1, "asset": "AnimationClip", "fields": {
      "curves": [{"path": "Hand", "keys": [{"time": 1}, {"time": 0.5}]}]}})");
    EXPECT_FALSE(assets->Load<AnimationClip>("clips/Bad.json"));
    EXPECT_TRUE(log.Contains("not in time order"));
    // A length of 0 would leave a loop no period to wrap its time by.
    WriteFile("clips/Short.json", R"({"format": 1, "asset": "AnimationClip", "fields": {"length": 0}})");
    EXPECT_FALSE(assets->Load<AnimationClip>("clips/Short.json"));
    EXPECT_TRUE(log.Contains("length must be above 0"));
}

}  // namespace
