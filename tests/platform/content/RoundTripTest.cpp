/*
 * Checks that content text and objects in memory turn into each other without loss. The fixture
 * writes a level, two events, a template and a clip to disk; tests load them through the asset
 * database, compare the objects field by field, or save them again and compare the text. Others go
 * straight through ContentWriter and ContentReader, some with trees built in code. References
 * matter throughout: ids must lead back to the same node or component, and paths to one shared
 * asset.
 */
#include <gtest/gtest.h>

#include "platform/content/ContentReader.h"
#include "platform/content/ContentWriter.h"
#include "platform/math/Rotation.h"
#include "support/ContentFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

// A level-like tree with a field of every kind, in the canonical form the writer produces.
const char* kEveryKind = R"({
  "format": 1,
  "root": {
    "name": "Level",
    "id": "level",
    "layer": 3,
    "position": [1.5, -2, 0.1],
    "rotation": [30, 45, 10],
    "scale": [2, 2, 0.5],
    "components": [
      {
        "type": "TestEverything",
        "id": "all",
        "fields": {
          "flag": true,
          "count": -7,
          "speed": 0.1,
          "percent": 0.123456789012,
          "label": "Trükk \"quoted\"",
          "direction": "LEFT",
          "size": [2, 0.5],
          "cell": [-3, 4],
          "offset": [0, 1.25, -8],
          "tint": [1, 0.5, 0.25, 0.75],
          "target": "slotA",
          "slot": "slotA.slot",
          "listener": "widget",
          "onTap": "events/OnTap.json",
          "clip": "sounds/Brake.clip",
          "slotTemplate": "templates/Slot.json",
          "direcitons": ["FORWARD", "RIGHT", "LEFT", "RIGHT"],
          "nodes": ["level", null, "slotB"],
          "slots": ["slotA.slot", null, "slotB.slot"],
          "events": ["events/OnTap.json", "events/OnStop.json"],
          "switches": [true, false, true],
          "logs": ["a", ""],
          "intersection": {
            "RoadDatas": ["slotA.slot", "slotB.slot"],
            "Sources": ["slotB.slot"],
            "centre": {
              "MidPoints": ["slotB"]
            }
          },
          "Intersections": [
            {
              "RoadDatas": ["slotB.slot"]
            },
            {}
          ]
        }
      }
    ],
    "children": [
      {
        "name": "SlotA",
        "id": "slotA",
        "components": [
          {
            "type": "TestSlot",
            "id": "slotA.slot",
            "fields": {
              "IntersectionNo": 0,
              "Forward": "slotB.slot",
              "handleLengths": [1, 2, 3],
              "UseBezierCurve": [true, false, false],
              "customMidPoints": [
                {
                  "MidPoints": ["slotB", "level"]
                },
                {},
                {}
              ],
              "splineParent": "level",
              "NextSlots": [null, "slotB.slot", null],
              "spawnebleRoadIndicies": [0, 2]
            }
          }
        ]
      },
      {
        "name": "SlotB",
        "id": "slotB",
        "active": false,
        "components": [
          {
            "type": "TestSlot",
            "id": "slotB.slot",
            "enabled": false
          }
        ]
      },
      {
        "name": "Widget",
        "components": [
          {
            "type": "TestWidget",
            "id": "widget",
            "fields": {
              "alpha": 0.5,
              "anchor": "slotA",
              "text": "go"
            }
          }
        ]
      }
    ]
  }
}
)";

const char* kOnTap = R"({
  "format": 1,
  "asset": "TestEvent",
  "fields": {
    "logRaise": true
  }
}
)";

// With no fields object, logRaise stays at its default, false. The save test expects this same
// short text back, so the writer must not add an empty object or a default value.
const char* kOnStop = R"({
  "format": 1,
  "asset": "TestEvent"
}
)";

// Nothing refers to this component, so it has no id, and saving must not invent one or the text
// would differ.
const char* kSlotTemplate = R"({
  "format": 1,
  "root": {
    "name": "Slot",
    "components": [
      {
        "type": "TestSlot"
      }
    ]
  }
}
)";

// Googletest makes a new fixture object for each test, so every test starts with these files
// freshly written.
class RoundTripTest : public ContentFixture {
protected:
    RoundTripTest() {
        WriteFile("levels/All.json", kEveryKind);
        WriteFile("events/OnTap.json", kOnTap);
        WriteFile("events/OnStop.json", kOnStop);
        WriteFile("templates/Slot.json", kSlotTemplate);
        // The clip is plain text rather than JSON; its content is expected back unchanged in the
        // samples of the loaded clip.
        WriteFile("sounds/Brake.clip", "skrrt");
    }
};

// The component on the root names ids such as slotA that come further down in the text, so these
// pointers can only be right if references are resolved after their targets exist.
TEST_F(RoundTripTest, EveryKindOfFieldIsReadAsWritten) {
    auto level = assets->LoadTemplate("levels/All.json");
    ASSERT_TRUE(level) << testing::PrintToString(log.Errors());
    Node& root = *level->root();
    Node& slotA = *root.Find("SlotA");
    Node& slotB = *root.Find("SlotB");
    auto& all = *root.GetComponent<TestEverything>();
    auto& a = *slotA.GetComponent<TestSlot>();
    auto& b = *slotB.GetComponent<TestSlot>();
    auto& widget = *root.Find("Widget")->GetComponent<TestWidget>();

    EXPECT_EQ(root.name, "Level");
    EXPECT_EQ(root.layer, 3);
    EXPECT_EQ(root.localPosition(), glm::vec3(1.5f, -2, 0.1f));
    const glm::quat expected = QuaternionFromEuler({30, 45, 10});
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or
    // -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(root.localRotation(), expected)), 1.0f, 1e-6f);
    EXPECT_EQ(root.localScale(), glm::vec3(2, 2, 0.5f));
    EXPECT_FALSE(slotB.activeSelf());
    EXPECT_FALSE(b.enabled());

    EXPECT_TRUE(all.flag);
    EXPECT_EQ(all.count, -7);
    EXPECT_FLOAT_EQ(all.speed, 0.1f);
    // Compared as a double: a float keeps only about seven digits and would lose the end of this
    // number.
    EXPECT_DOUBLE_EQ(all.percent, 0.123456789012);
    EXPECT_EQ(all.label, "Trükk \"quoted\"");
    EXPECT_EQ(all.direction, TestDirection::LEFT);
    EXPECT_EQ(all.size, glm::vec2(2, 0.5f));
    EXPECT_EQ(all.cell, glm::ivec2(-3, 4));
    EXPECT_EQ(all.offset, glm::vec3(0, 1.25f, -8));
    EXPECT_EQ(all.tint, Color(1, 0.5f, 0.25f, 0.75f));
    EXPECT_EQ(all.target.get(), &slotA);
    EXPECT_EQ(all.slot.get(), &a);
    // The reference is typed by interface, and the interface part of an object may lie at another
    // address than the object itself, so the widget is cast before the pointers are compared.
    EXPECT_EQ(all.listener.get(), static_cast<ITestListener*>(&widget));
    ASSERT_TRUE(all.onTap);
    EXPECT_TRUE(all.onTap->logRaise);
    // The file gives no name; the asset takes it from its path, without the folder and the
    // extension.
    EXPECT_EQ(all.onTap->name, "OnTap");
    ASSERT_TRUE(all.clip);
    EXPECT_EQ(all.clip->samples, "skrrt");
    ASSERT_TRUE(all.slotTemplate);
    EXPECT_EQ(all.slotTemplate.root()->name, "Slot");
    EXPECT_EQ(all.direcitons, (std::vector<TestDirection>{TestDirection::FORWARD, TestDirection::RIGHT,
                                                          TestDirection::LEFT, TestDirection::RIGHT}));
    ASSERT_EQ(all.nodes.size(), 3u);
    EXPECT_EQ(all.nodes[0].get(), &root);
    // A null in a list reads as an empty reference and keeps its place, so slotB stays at index 2.
    EXPECT_FALSE(all.nodes[1]);
    EXPECT_EQ(all.nodes[2].get(), &slotB);
    EXPECT_EQ(all.slots[0].get(), &a);
    EXPECT_FALSE(all.slots[1]);
    EXPECT_EQ(all.slots[2].get(), &b);
    ASSERT_EQ(all.events.size(), 2u);
    EXPECT_EQ(all.events[0], all.onTap) << "one asset, however often it is referenced";
    EXPECT_FALSE(all.events[1]->logRaise);
    EXPECT_EQ(all.switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(all.logs, (std::vector<std::string>{"a", ""}));
    ASSERT_EQ(all.intersection.RoadDatas.size(), 2u);
    EXPECT_EQ(all.intersection.RoadDatas[1].get(), &b);
    EXPECT_EQ(all.intersection.centre.MidPoints[0].get(), &slotB);
    ASSERT_EQ(all.Intersections.size(), 2u);
    EXPECT_EQ(all.Intersections[0].RoadDatas[0].get(), &b);
    // An empty object still counts as an element: the list has two entries, the second with
    // nothing in it.
    EXPECT_TRUE(all.Intersections[1].RoadDatas.empty());

    EXPECT_EQ(a.IntersectionNo, 0);
    EXPECT_EQ(a.Forward.get(), &b);
    EXPECT_EQ(a.handleLengths, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(a.UseBezierCurve, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(a.customMidPoints[0].MidPoints[1].get(), &root);
    EXPECT_EQ(a.splineParent.get(), &root);
    EXPECT_EQ(a.NextSlots[1].get(), &b);
    EXPECT_EQ(a.spawnebleRoadIndicies, (std::vector<int>{0, 2}));

    EXPECT_FLOAT_EQ(widget.alpha, 0.5f);
    EXPECT_EQ(widget.anchor.get(), &slotA);
    EXPECT_EQ(widget.text, "go");
    EXPECT_TRUE(log.Errors().empty());
}

// The comparison is of the exact text, so key order, indentation, number format, left-out defaults
// and the final newline all count. A change to the writer's layout needs the same change in the
// constants above.
TEST_F(RoundTripTest, SavingWhatWasLoadedGivesTheSameFile) {
    auto level = assets->LoadTemplate("levels/All.json");
    ASSERT_TRUE(level);
    // Saved under another path, so that the file read back can only come from this save and the
    // source stays as it was.
    ASSERT_TRUE(assets->Save(*level, "saved/All.json"));
    EXPECT_EQ(ReadFile("saved/All.json"), kEveryKind);

    for (const char* path : {"events/OnTap.json", "events/OnStop.json", "templates/Slot.json"}) {
        auto asset = assets->Load(path);
        ASSERT_TRUE(asset) << path;
        ASSERT_TRUE(assets->Save(*asset, std::string("saved/") + path)) << path;
        EXPECT_EQ(ReadFile(std::string("saved/") + path), ReadFile(path)) << path;
    }
    EXPECT_TRUE(log.Errors().empty()) << testing::PrintToString(log.Errors());
}

// The file sets nothing but count, so the other values expected here are the defaults of Node and
// of the component types. Changing a default in those types means changing it here too.
TEST_F(RoundTripTest, LeftOutFieldsKeepTheirDefaults) {
    WriteFile("Few.json", R"({"format": 1, "root": {"components": [
        {"type": "TestEverything", "fields": {"count": 9}}, {"type": "TestWidget"}]}})");
    auto templ = assets->LoadTemplate("Few.json");
    ASSERT_TRUE(templ);
    Node& root = *templ->root();
    // A node without a name in the file is called Node.
    EXPECT_EQ(root.name, "Node");
    EXPECT_TRUE(root.activeSelf());
    EXPECT_EQ(root.localScale(), glm::vec3(1));
    auto& all = *root.GetComponent<TestEverything>();
    EXPECT_EQ(all.count, 9);
    EXPECT_EQ(all.speed, 25);
    EXPECT_EQ(all.label, "car");
    EXPECT_EQ(all.size, glm::vec2(1, 1));
    EXPECT_EQ(all.tint, Color::white());
    EXPECT_TRUE(all.enabled());
    EXPECT_FLOAT_EQ(root.GetComponent<TestWidget>()->alpha, 1);
    EXPECT_EQ(root.GetComponent<TestWidget>()->text, "hello");
}

// The input mixes numbers and names, even within one list: 1 reads as RIGHT and 2 as LEFT. Saving
// writes names in every case, so a file with numbers does not come back as the same text.
TEST_F(RoundTripTest, EnumsReadByNumberAndSaveByName) {
    WriteFile("Enum.json", R"({"format": 1, "root": {"name": "N", "components": [
        {"type": "TestEverything", "fields": {"direction": 1, "direcitons": [2, "FORWARD"]}}]}})");
    auto templ = assets->LoadTemplate("Enum.json");
    ASSERT_TRUE(templ);
    auto& all = *templ->root()->GetComponent<TestEverything>();
    EXPECT_EQ(all.direction, TestDirection::RIGHT);
    EXPECT_EQ(all.direcitons, (std::vector<TestDirection>{TestDirection::LEFT, TestDirection::FORWARD}));
    std::string error;
    const std::string text = ContentWriter::Write(*templ, TypeRegistry::Global(), error);
    EXPECT_NE(text.find(R"("direction": "RIGHT")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("direcitons": ["LEFT", "FORWARD"])"), std::string::npos) << text;
}

// No object here has an id, so the writer must make one up for each target of a reference. Ids
// taken from the name alone would clash for the two Body nodes, and a reference to one could come
// back as the other.
TEST_F(RoundTripTest, ATreeBuiltInCodeSavesWithNewIdsAndReadsBackTheSameReferences) {
    Node root("Car");
    auto& all = root.AddComponent<TestEverything>();
    Node& body = root.AddChild("Body");
    auto& slot = body.AddComponent<TestSlot>();
    Node& other = root.AddChild("Body");  // the same name twice still gives two ids
    all.target = &body;
    all.nodes = {Ref<Node>(&other), Ref<Node>(&root)};
    all.slot = &slot;
    // A component that refers to itself checks that following references does not loop while
    // writing and that the reader can resolve an id to its own owner.
    slot.Forward = &slot;

    std::string error;
    const std::string text = ContentWriter::WriteTree(root, nullptr, TypeRegistry::Global(), error);
    ASSERT_FALSE(text.empty()) << error;
    auto copy = ContentReader::ReadTemplate(text, "code.json");
    ASSERT_TRUE(copy) << text;
    Node& r = *copy->root();
    auto& c = *r.GetComponent<TestEverything>();
    // Children are compared by position, as their equal names could not tell the first Body from
    // the second.
    EXPECT_EQ(c.target.get(), r.GetChild(0));
    EXPECT_EQ(c.nodes[0].get(), r.GetChild(1));
    EXPECT_EQ(c.nodes[1].get(), &r);
    EXPECT_EQ(c.slot.get(), r.GetChild(0)->GetComponent<TestSlot>());
    // The reference to itself must lead to the slot in the copy, not to the one in the tree it was
    // written from.
    EXPECT_EQ(c.slot->Forward.get(), c.slot.get());
}

// Each case puts one value that has no written form into an otherwise good tree. The writer must
// then return empty text and a message that gives the file name, the place of the component in the
// tree and the reason.
TEST_F(RoundTripTest, WhatCannotBeSavedIsRefusedWithOneError) {
    // Never attached to the tree being saved, so no id in the written text could stand for it.
    Node outside("Outside");
    // Made directly instead of through the asset database, so it has no path that could be
    // written.
    auto madeInCode = std::make_shared<TestEvent>();
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // whatever they need comes in as arguments.
        void (*set)(TestEverything&, Node& outside, std::shared_ptr<TestEvent>& event);
        const char* error;
    };
    const Case cases[] = {
        {"a reference out of the tree", [](TestEverything& a, Node& o, auto&) { a.target = &o; },
         "x.json#/root/components/0: a reference to an object outside the saved tree"},
        {"an asset made in code", [](TestEverything& a, Node&, auto& e) { a.onTap = e; },
         "x.json#/root/components/0: a reference to an asset made in code, which has no path"},
        {"an undeclared enum value", [](TestEverything& a, Node&, auto&) { a.direction = TestDirection(9); },
         "x.json#/root/components/0: 9 is not a declared value of TestDirection"},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps the bad value of one from showing up in the next.
        Node root("Root");
        c.set(root.AddComponent<TestEverything>(), outside, madeInCode);
        std::string error;
        EXPECT_TRUE(ContentWriter::WriteTree(root, nullptr, TypeRegistry::Global(), error, "x.json").empty()) << c.name;
        // The whole string is compared, so a second message added to the first would fail the test
        // too.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// Sharing is checked by pointer, across direct loads, differently spelled paths and references
// from within a level.
TEST_F(RoundTripTest, EachAssetIsLoadedOnceAndShared) {
    auto first = assets->Load<TestEvent>("events/OnTap.json");
    // With the dots resolved this is events/OnTap.json again, so the path has to be normalised
    // before loaded assets are looked up.
    auto again = assets->Load<TestEvent>("events/./x/../OnTap.json");
    auto level = assets->LoadTemplate("levels/All.json");
    ASSERT_TRUE(first && level);
    EXPECT_EQ(first, again);
    // The event was loaded before the level, so the level must take up the existing object instead
    // of reading the file a second time.
    EXPECT_EQ(level->root()->GetComponent<TestEverything>()->onTap, first);
    EXPECT_EQ(level, assets->LoadTemplate("levels/All.json"));
    EXPECT_TRUE(assets->IsLoaded("templates/Slot.json")) << "loaded as a reference of the level";
}

}  // namespace
