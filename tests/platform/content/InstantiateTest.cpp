/*
 * Checks that copying a node tree redirects references inside the template to the matching copied
 * objects, while references to outside nodes and to assets keep their target. The fixture holds a
 * detached template. Tests change it through a Tree view, copy it, and read the same fields
 * through a second Tree view of the copy. Later tests cover the moment of the creation steps,
 * independence between copies, kept node state, undeclared component types and templates loaded
 * from files.
 */
#include <gtest/gtest.h>

#include "platform/content/CopyTree.h"
#include "support/ContentFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

// Root (TestEverything) with children Child (TestSlot) and Widget (TestWidget).
struct Tree {
    Node* root;
    TestEverything* all;
    Node* child;
    TestSlot* slot;
    TestWidget* widget;

    // The tree must have children named Child and Widget, since their components are read straight
    // through the found pointers. The view owns nothing, so it is valid only while the tree and
    // its children live.
    static Tree Of(Node& root) {
        Node* child = root.Find("Child");
        Node* widget = root.Find("Widget");
        return {&root, root.GetComponent<TestEverything>(), child, child->GetComponent<TestSlot>(),
                widget->GetComponent<TestWidget>()};
    }
};

class InstantiateTest : public ContentFixture {
protected:
    // Builds the same shape that Tree::Of looks up. The event file has to be written before Load
    // can read it.
    InstantiateTest() : templ("Root") {
        templ.AddComponent<TestEverything>();
        templ.AddChild("Child").AddComponent<TestSlot>();
        templ.AddChild("Widget").AddComponent<TestWidget>();
        WriteFile("events/OnTap.json", R"({"format": 1, "asset": "TestEvent"})");
        event = assets->Load<TestEvent>("events/OnTap.json");
    }

    Node templ;  // detached, like a template held by the asset database
    // Compared by address: the asset row and the file test both expect a reference to hold this
    // very object, not an equal one.
    std::shared_ptr<TestEvent> event;
};

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointToTheCopiesAndOthersStay) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas capture nothing and receive what they need as
        // arguments.
        void (*set)(Tree& t, Node& outside, const std::shared_ptr<TestEvent>& event);
        const void* (*read)(const Tree& copy);
        // Addresses are compared as untyped pointers, so both sides must first convert to the same
        // type. The interface row casts the widget to ITestListener* because a base part can lie
        // at another address than the whole object.
        const void* (*expect)(const Tree& templ, const Tree& copy, Node& outside, const TestEvent* event);
    };
    const Case cases[] = {
        {"a node's reference to itself", [](Tree& t, Node&, auto&) { t.all->target = t.root; },
         [](const Tree& c) -> const void* { return c.all->target.get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.root; }},
        {"a slot's reference to itself", [](Tree& t, Node&, auto&) { t.slot->Forward = t.slot; },
         [](const Tree& c) -> const void* { return c.slot->Forward.get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.slot; }},
        {"a reference to a child", [](Tree& t, Node&, auto&) { t.all->target = t.child; },
         [](const Tree& c) -> const void* { return c.all->target.get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.child; }},
        {"a reference to a child's component", [](Tree& t, Node&, auto&) { t.all->slot = t.slot; },
         [](const Tree& c) -> const void* { return c.all->slot.get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.slot; }},
        {"a child's reference up to the root", [](Tree& t, Node&, auto&) { t.slot->splineParent = t.root; },
         [](const Tree& c) -> const void* { return c.slot->splineParent.get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.root; }},
        {"a reference to a scene object outside the template",
         [](Tree& t, Node& outside, auto&) { t.all->target = &outside; },
         [](const Tree& c) -> const void* { return c.all->target.get(); },
         [](const Tree&, const Tree&, Node& outside, auto*) -> const void* { return &outside; }},
        {"an asset reference", [](Tree& t, Node&, auto& e) { t.all->onTap = e; },
         [](const Tree& c) -> const void* { return c.all->onTap.get(); },
         [](const Tree&, const Tree&, Node&, const TestEvent* e) -> const void* { return e; }},
        {"an interface reference", [](Tree& t, Node&, auto&) { t.all->listener = t.widget; },
         [](const Tree& c) -> const void* { return c.all->listener.get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return static_cast<ITestListener*>(c.widget); }},
        {"a reference in a list in a record",
         [](Tree& t, Node&, auto&) { t.all->Intersections = {TestIntersection{{t.slot}, {}, {}}}; },
         [](const Tree& c) -> const void* { return c.all->Intersections.at(0).RoadDatas.at(0).get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.slot; }},
        {"a reference in an array of records",
         [](Tree& t, Node&, auto&) { t.slot->customMidPoints[2].MidPoints = {t.child}; },
         [](const Tree& c) -> const void* { return c.slot->customMidPoints[2].MidPoints.at(0).get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.child; }},
        {"an inherited field", [](Tree& t, Node&, auto&) { t.widget->anchor = t.child; },
         [](const Tree& c) -> const void* { return c.widget->anchor.get(); },
         [](const Tree&, const Tree& c, Node&, auto*) -> const void* { return c.child; }},
        {"an empty reference", [](Tree&, Node&, auto&) {},
         [](const Tree& c) -> const void* { return c.all->target.get(); },
         [](const Tree&, const Tree&, Node&, auto*) -> const void* { return nullptr; }},
    };
    Node& outside = CreateNode("Outside");
    for (const Case& c : cases) {
        // A fresh source for each row keeps one row's references out of the next. The empty
        // reference row depends on this, as it sets nothing and expects null.
        Node source("Root");
        source.AddComponent<TestEverything>();
        source.AddChild("Child").AddComponent<TestSlot>();
        source.AddChild("Widget").AddComponent<TestWidget>();
        Tree t = Tree::Of(source);
        // The reference must be set before the copy is made, since only the copy is read
        // afterwards.
        c.set(t, outside, event);
        Tree copy = Tree::Of(scene->Instantiate(source));
        EXPECT_EQ(c.read(copy), c.expect(t, copy, outside, event.get())) << c.name;
    }
    // Checked once after the loop, so an error logged while copying in one of the rows fails the
    // test here.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(InstantiateTest, CreationStepsRunBeforeItReturnsWithReferencesAlreadyRemapped) {
    Tree t = Tree::Of(templ);
    t.all->target = t.child;
    Node& copy = scene->Instantiate(templ);
    auto* all = copy.GetComponent<TestEverything>();
    // No frame is run between Instantiate and this check, so the flag must have been set during
    // the call.
    EXPECT_TRUE(all->awakeSawTarget);
    // The value recorded at that step is already the copy's own child. Remapping after the
    // creation steps would leave the template's child here.
    EXPECT_EQ(all->targetAtAwake, copy.Find("Child"));
    EXPECT_FALSE(t.all->awakeSawTarget) << "the template itself never comes alive";
    EXPECT_EQ(copy.scene(), scene.get());
}

TEST_F(InstantiateTest, TwoCopiesOfOneTemplateAreIndependent) {
    Tree t = Tree::Of(templ);
    t.all->target = t.child;
    t.all->logs = {"template"};
    Tree first = Tree::Of(scene->Instantiate(templ));
    Tree second = Tree::Of(scene->Instantiate(templ));

    first.all->logs.push_back("first");
    first.slot->IntersectionNo = 4;
    // Destroying the child takes its slot along, so first.slot is written before this and not used
    // after. The reference to the child then reads as empty, while the second copy still has its
    // own child.
    scene->DestroyImmediate(first.child);
    EXPECT_FALSE(first.all->target);
    EXPECT_EQ(second.all->target.get(), second.child);
    EXPECT_EQ(second.all->logs, std::vector<std::string>{"template"});
    // The template never sets this field, so -1 is its initial value, untouched by the 4 written
    // to the first copy.
    EXPECT_EQ(second.slot->IntersectionNo, -1);
    EXPECT_EQ(t.all->target.get(), t.child) << "the template keeps its own references";
}

TEST_F(InstantiateTest, TheCopyKeepsNodeStateAndLocalTransformUnderItsParent) {
    Node& parent = CreateNode("Parent");
    parent.setLocalPosition({100, 0, 0});
    templ.layer = 7;
    templ.setLocalPosition({1, 2, 3});
    templ.setLocalEulerAngles({0, 90, 0});
    templ.setLocalScale({2, 2, 2});
    templ.Find("Widget")->SetActive(false);
    templ.Find("Child")->GetComponent<TestSlot>()->setEnabled(false);

    Node& copy = scene->Instantiate(templ, &parent);
    EXPECT_EQ(copy.parent(), &parent);
    EXPECT_EQ(copy.name, "Root");
    EXPECT_EQ(copy.layer, 7);
    EXPECT_EQ(copy.localPosition(), glm::vec3(1, 2, 3));
    // Compared with the template's rotation rather than with angles, so the copy must match it
    // exactly.
    EXPECT_EQ(copy.localRotation(), templ.localRotation());
    EXPECT_EQ(copy.localScale(), glm::vec3(2));
    // The local position is kept and the parent's is added: 100 + 1 = 101. Keeping the world
    // position instead would give 1.
    EXPECT_FLOAT_EQ(copy.position().x, 101);
    Node& widget = *copy.Find("Widget");
    EXPECT_FALSE(widget.activeSelf());
    EXPECT_FALSE(widget.GetComponent<TestWidget>()->isActiveAndEnabled());
    EXPECT_FALSE(copy.Find("Child")->GetComponent<TestSlot>()->enabled());
}

TEST_F(InstantiateTest, AComponentOfAnUndeclaredTypeIsLeftOutWithAnError) {
    struct Undeclared : Component {};
    templ.AddComponent<Undeclared>();
    // Called directly, without a scene. The unregistered component is dropped, but the rest of the
    // tree is still copied and a single error is logged.
    auto copy = CopyTree(templ);
    EXPECT_EQ(copy->GetComponent<Undeclared>(), nullptr);
    EXPECT_NE(copy->GetComponent<TestEverything>(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("is not declared, so copies leave it out"), std::string::npos);
}

TEST_F(InstantiateTest, ATemplateLoadedFromAFileIsCopiedThroughItsTypedReference) {
    // Both references stay inside the file: Forward names its own component's id and splineParent
    // names the id of the node that holds it.
    WriteFile("templates/Slot.json", R"({"format": 1, "root": {"name": "Slot", "id": "s", "components": [
        {"type": "TestSlot", "id": "slot", "fields": {"IntersectionNo": 2, "Forward": "slot", "splineParent": "s"}}]}})");
    WriteFile("Holder.json", R"({"format": 1, "root": {"name": "Holder", "components": [
        {"type": "TestEverything", "fields": {"slotTemplate": "templates/Slot.json", "onTap": "events/OnTap.json"}}]}})");
    Node* holder = assets->Instantiate("Holder.json", *scene);
    ASSERT_TRUE(holder);
    auto* all = holder->GetComponent<TestEverything>();
    EXPECT_EQ(all->onTap, event);
    // Returns the component on the new copy, not its node. Its references must lead to that copy,
    // and the node goes under the holder.
    TestSlot* slot = all->slotTemplate.Instantiate(*scene, holder);
    ASSERT_TRUE(slot);
    EXPECT_NE(slot, all->slotTemplate.get());
    EXPECT_EQ(slot->IntersectionNo, 2);
    EXPECT_EQ(slot->Forward.get(), slot);
    EXPECT_EQ(slot->splineParent.get(), &slot->node());
    EXPECT_EQ(slot->node().parent(), holder);
    // An empty template reference gives null instead of a copy.
    EXPECT_EQ(TemplateRef<TestSlot>().Instantiate(*scene), nullptr);
}

}  // namespace
