/*
 * Collects the UI elements of a scene and compares their order, tint and group state with what the
 * scene tree implies. Order is checked by turning the collected graphics into a string of names,
 * lowest first, so one comparison covers both sequence and absence. Several tests collect, change
 * the tree or a component, and collect again, because a result is a snapshot and the change has to
 * show in the next one. Others follow group alpha, the interactable and raycast switches and the
 * disabled tint from groups and buttons down to the elements.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawOrder.h"
#include "support/UiFixture.h"

using namespace platform;

namespace {

using DrawOrderTest = testing_support::UiFixture;

// Joins the names with single spaces in draw order, so an empty collection gives an empty string.
std::string Names(const std::vector<UiElement>& elements) {
    std::string out;
    for (const auto& e : elements) out += (out.empty() ? "" : " ") + e.graphic->name();
    return out;
}

TEST_F(DrawOrderTest, LaterSiblingsAndTheirChildrenDrawAboveEarlierOnes) {
    Node& a = Widget(*canvasNode, "a", {0, 0}, {10, 10}).node();
    a.AddComponent<Image>();
    Widget(a, "a1", {0, 0}, {10, 10}).node().AddComponent<Image>();
    Widget(*canvasNode, "b", {0, 0}, {10, 10}).node().AddComponent<Text>();
    Node& hidden = Widget(*canvasNode, "hidden", {0, 0}, {10, 10}).node();
    hidden.AddComponent<Image>();
    // An inactive node and a disabled component are separate cases; both must keep a graphic out
    // of the list.
    hidden.SetActive(false);
    Widget(*canvasNode, "off", {0, 0}, {10, 10}).node().AddComponent<Image>().setEnabled(false);

    // A second root canvas sorted below the first one draws first.
    Node& backNode = CreateNode("backCanvas");
    RectTransform::Of(backNode);
    backNode.AddComponent<Canvas>().sortingOrder = -1;
    Widget(backNode, "back", {0, 0}, {10, 10}).node().AddComponent<Image>();
    // World-space canvases are the 3D pass's.
    Node& signNode = CreateNode("sign");
    RectTransform::Of(signNode);
    signNode.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    Widget(signNode, "fill", {0, 0}, {1, 1}).node().AddComponent<Image>();

    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "back a a1 b");
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene, UiDrawOrder::Space::World)), "fill");

    // The whole subtree moves: a1 still follows a, and both now come after b, while the back
    // canvas stays first through its sorting order.
    a.SetAsLastSibling();
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "back b a a1");
}

// Root canvases are found without walking the scene, so their order, nesting and
// comings and goings must still follow the scene tree.
TEST_F(DrawOrderTest, RootCanvasesFollowTheSceneTreeWhateverOrderTheyWokeIn) {
    Widget(*canvasNode, "main", {0, 0}, {10, 10}).node().AddComponent<Image>();
    Node& holder = CreateNode("holder");
    Node& early = holder.AddChild("early");
    Node& late = CreateNode("late");
    // Makes a node a canvas holding one image, so the image's name shows where its canvas was
    // drawn.
    auto canvasOn = [&](Node& n, const char* image) {
        RectTransform::Of(n);
        n.AddComponent<Canvas>();
        Widget(n, image, {0, 0}, {10, 10}).node().AddComponent<Image>();
    };
    canvasOn(late, "lateImage");  // wakes before the one that comes first in the tree
    canvasOn(early, "earlyImage");
    // Below another canvas: drawn once, as part of it.
    canvasOn(Widget(early, "inner", {0, 0}, {10, 10}).node(), "innerImage");
    // This test sets no sorting order, so position in the tree decides: the fixture's canvas, then
    // holder's subtree, then late.
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "main earlyImage innerImage lateImage");

    late.SetAsFirstSibling();
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "lateImage main earlyImage innerImage");
    holder.SetActive(false);
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "lateImage main");
    holder.SetActive(true);
    // early stops being a root canvas and is drawn inside late, after lateImage, which was a child
    // of late before it.
    early.SetParent(&late);  // now below the late canvas
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "lateImage earlyImage innerImage main");
    // early is a child of late by now, so its images go too.
    DestroyImmediate(&late);
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "main");
}

TEST_F(DrawOrderTest, NestedGroupsMultiplyAlphaAndAndTheirSwitches) {
    Node& outer = Widget(*canvasNode, "outer", {0, 0}, {10, 10}).node();
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    outerGroup.alpha = 0.5f;
    // Each group turns off a different switch, so both results can be false only if the switches
    // are combined across the two groups.
    outerGroup.interactable = false;
    Node& inner = Widget(outer, "inner", {0, 0}, {10, 10}).node();
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.4f;
    innerGroup.blocksRaycasts = false;
    auto& image = Widget(inner, "image", {0, 0}, {10, 10}).node().AddComponent<Image>();
    image.color = {1, 1, 1, 0.5f};

    auto elements = UiDrawOrder::Collect(*scene);
    ASSERT_EQ(elements.size(), 1u);
    // The groups give 0.5 * 0.4 = 0.2, and the image's own 0.5 brings that down to the 0.1 drawn.
    EXPECT_NEAR(elements[0].groupAlpha, 0.2f, 1e-6f);
    EXPECT_NEAR(elements[0].drawColor.a, 0.1f, 1e-6f) << "the group alpha scales the graphic's own";
    EXPECT_FALSE(elements[0].interactable);
    EXPECT_FALSE(elements[0].blocksRaycasts);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(image.node()), 0.2f, 1e-6f);

    // A disabled group drops out of both the product and the switches, leaving the inner 0.4
    // alone.
    outerGroup.setEnabled(false);
    innerGroup.blocksRaycasts = true;
    elements = UiDrawOrder::Collect(*scene);
    EXPECT_NEAR(elements[0].groupAlpha, 0.4f, 1e-6f);
    EXPECT_TRUE(elements[0].interactable);
    EXPECT_TRUE(elements[0].blocksRaycasts);
}

TEST_F(DrawOrderTest, ButtonThatCannotClickTintsItsGraphicAsDisabled) {
    Button& button = ButtonWidget(*canvasNode, "skip", {0, 0}, {100, 100}, nullptr);
    Node& label = Widget(button.node(), "label", {0, 0}, {10, 10}).node();
    label.AddComponent<Text>();
    EXPECT_EQ(UiDrawOrder::Collect(*scene)[0].drawColor, Color::white());

    button.interactable = false;
    // Element 0 is the button's own graphic and element 1 its label, since a parent is drawn
    // before its children.
    const auto elements = UiDrawOrder::Collect(*scene);
    EXPECT_EQ(elements[0].drawColor, button.disabledColor);
    EXPECT_EQ(elements[1].drawColor, Color::white()) << "only the target graphic is tinted";

    button.interactable = true;
    // The button itself is interactable again, so the tint can come only from the group on its
    // node.
    button.node().AddComponent<CanvasGroup>().interactable = false;
    EXPECT_EQ(UiDrawOrder::Collect(*scene)[0].drawColor, button.disabledColor) << "a group can disable it too";
}

TEST_F(DrawOrderTest, EveryChangeOfTheTreesShapeIsSeenByTheNextCollection) {
    // The scene keeps its canvases apart from the tree: each change of the tree below
    // must reach the very next collection.
    Widget(*canvasNode, "front", {0, 0}, {10, 10}).node().AddComponent<Image>();
    Node& holder = CreateNode("holder");
    Node& otherNode = holder.AddChild("otherCanvas");
    RectTransform::Of(otherNode);
    // The order of -1 puts this canvas before the fixture's, although its holder comes later in
    // the tree.
    otherNode.AddComponent<Canvas>().sortingOrder = -1;
    Widget(otherNode, "other", {0, 0}, {10, 10}).node().AddComponent<Image>();
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "other front");

    holder.SetActive(false);
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "front") << "an ancestor switched off";
    holder.SetActive(true);
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "other front") << "and on again";

    // Once nested, the canvas is no longer sorted as a root: its -1 stops counting and its place
    // among its siblings decides.
    otherNode.SetParent(canvasNode);
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "front other") << "moved into the first canvas, after its child";

    Node& lateNode = CreateNode("lateCanvas");
    RectTransform::Of(lateNode);
    lateNode.AddComponent<Canvas>().sortingOrder = -2;
    Widget(lateNode, "late", {0, 0}, {10, 10}).node().AddComponent<Image>();
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "late front other") << "a canvas made since";

    DestroyImmediate(&lateNode);
    EXPECT_EQ(Names(UiDrawOrder::Collect(*scene)), "front other") << "and destroyed again";
}

TEST_F(DrawOrderTest, AButtonTintsItsTargetOnlyWithinItsOwnSubtree) {
    // The target sits beside the button, not under it: the tint is the button's
    // subtree's business, so neither the target nor anything after it is tinted.
    Button& button = ButtonWidget(*canvasNode, "skip", {0, 0}, {100, 100}, nullptr);
    Node& beside = Widget(*canvasNode, "beside", {0, 0}, {10, 10}).node();
    auto& besideImage = beside.AddComponent<Image>();
    button.targetGraphic.Reset(&besideImage);
    button.interactable = false;
    const auto elements = UiDrawOrder::Collect(*scene);
    // Ends the test on an empty result, as calling back() on an empty vector is undefined.
    ASSERT_FALSE(elements.empty());
    // `beside` is the later sibling, so its image is the last element.
    EXPECT_EQ(elements.back().graphic, &besideImage);
    EXPECT_EQ(elements.back().drawColor, Color::white());
}

}  // namespace
