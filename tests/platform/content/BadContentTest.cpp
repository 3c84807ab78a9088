/*
 * Feeds faulty content files to the asset loader and compares the logged errors word for word.
 * Each message names the file, then a path to the faulty spot after '#', then the fault. The
 * fixture writes a few helper assets, the main test rewrites main.json for each case, and further
 * tests cover wrong asset kinds and loading again after a repair. The last two check that a type
 * registry reports field types nobody has declared.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/ContentFixture.h"

using namespace platform;
using namespace testing_support;

namespace {

// A file of one node whose TestEverything has `fields`.
std::string WithFields(const std::string& fields) {
    // `fields` is a whole JSON object, braces included, and is pasted in unchecked so that it can
    // carry the fault. The ids `root` and `all` give the reference cases a node and a component to
    // name wrongly.
    return R"({"format": 1, "root": {"name": "Root", "id": "root", "components": [
        {"type": "TestEverything", "id": "all", "fields": )" + fields + "}]}}";
}

// Wraps an empty node in `depth` parents, each with one child, so the tree has depth + 1 nodes.
std::string DeepTree(int depth) {
    std::string text = R"({"format": 1, "root": )";
    for (int i = 0; i < depth; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "}";
}

struct BadCase {
    const char* name;
    std::string text;  // of main.json
    std::string error;
};

// The error path of the one component that WithFields() writes; the cases append the field and any
// index below it.
const std::string F = "main.json#/root/components/0/fields";

class BadContentTest : public ContentFixture {
protected:
    // Targets for the reference cases: a valid event, an event with a string where a bool belongs,
    // a template whose root has no components, and a clip file of zero bytes.
    BadContentTest() {
        WriteFile("events/OnTap.json", R"({"format": 1, "asset": "TestEvent"})");
        WriteFile("events/Bad.json", R"({"format": 1, "asset": "TestEvent", "fields": {"logRaise": "yes"}})");
        WriteFile("templates/Plain.json", R"({"format": 1, "root": {"name": "Plain"}})");
        WriteFile("sounds/Empty.clip", "");
    }
};

TEST_F(BadContentTest, EachFaultIsRefusedWithOneErrorNamingFileLocationAndFault) {
    // Columns count from 1 and point at the spot where reading failed. The first text has 23
    // characters, so its error is at column 24, just past the end. With 1100 open brackets the
    // error at column 1025 means that 1024 levels are accepted. Where a referenced asset fails,
    // its own message follows that of the field that asked for it, and both make one error.
    const BadCase cases[] = {
        {"malformed JSON", R"({"format": 1, "root": {)",
         "main.json#: malformed JSON at line 1, column 24: expected a key string"},
        {"a trailing comma", "{\"format\": 1,\n \"root\": {\"name\": \"A\",}}",
         "main.json#: malformed JSON at line 2, column 23: expected a key string"},
        {"bad UTF-8", "{\"format\": 1, \"root\": {\"name\": \"\xC3\x28\"}}",
         "main.json#: malformed JSON at line 1, column 33: invalid UTF-8"},
        {"a lone surrogate escape", R"({"format": 1, "root": {"name": "\uD800"}})",
         "main.json#: malformed JSON at line 1, column 33: invalid \\u escape"},
        {"text after the value", R"({"format": 1, "root": {}} x)",
         "main.json#: malformed JSON at line 1, column 27: unexpected text after the value"},
        {"JSON nested too deeply", std::string(1100, '[') + std::string(1100, ']'),
         "main.json#: malformed JSON at line 1, column 1025: nested too deeply"},
        {"a key given twice", R"({"format": 1, "root": {"components": [], "components": []}})",
         "main.json#/root/components: the key 'components' is given twice"},
        {"not an object", "[1]", "main.json#: expected an object, got an array"},
        {"no format version", R"({"root": {}})", "main.json#: no format version"},
        {"a wrong format version", R"({"format": 2, "root": {}})",
         "main.json#/format: format version 2 is not the version 1 this build reads"},
        {"an unknown key at the top", R"({"format": 1, "roots": {}})",
         "main.json#/roots: unknown key 'roots' of a content file"},
        {"neither tree nor asset", R"({"format": 1})", "main.json#: a file needs a root node or an asset type"},
        {"an unknown node key", R"({"format": 1, "root": {"children": [{"positon": [0, 0, 0]}]}})",
         "main.json#/root/children/0/positon: unknown key 'positon' of a node"},
        {"a layer out of range", R"({"format": 1, "root": {"layer": 40}})", "main.json#/root/layer: a layer is 0 to 31"},
        {"a short position", R"({"format": 1, "root": {"position": [1, 2]}})",
         "main.json#/root/position: expected an array of 3 numbers, got an array"},
        {"a component without a type", R"({"format": 1, "root": {"components": [{"fields": {}}]}})",
         "main.json#/root/components/0: a component needs a type"},
        {"an unknown component type", R"({"format": 1, "root": {"components": [{"type": "CarWithAl"}]}})",
         "main.json#/root/components/0/type: unknown component type 'CarWithAl'"},
        {"an unknown field", WithFields(R"({"speeed": 1})"), F + "/speeed: unknown field 'speeed' of TestEverything"},
        {"a string for a float", WithFields(R"({"speed": "fast"})"), F + "/speed: expected a number, got a string"},
        {"a fraction for an int", WithFields(R"({"count": 2.5})"),
         F + "/count: expected an integer, got a fractional number"},
        {"an int out of range", WithFields(R"({"count": 3000000000})"), F + "/count: out of range of int32"},
        {"a float out of range", WithFields(R"({"speed": 1e300})"), F + "/speed: out of range of float"},
        {"an unknown enum name", WithFields(R"({"direction": "UP"})"),
         F + "/direction: 'UP' is not a value of TestDirection (FORWARD, RIGHT, LEFT)"},
        {"an unknown enum number", WithFields(R"({"direcitons": ["LEFT", 7]})"),
         F + "/direcitons/1: 7 is not a value of TestDirection"},
        {"a fixed array of the wrong length", WithFields(R"({"slots": [null]})"),
         F + "/slots: expected an array of 3 entries, got 1"},
        {"a number for a reference", WithFields(R"({"target": 5})"),
         F + "/target: expected an id (string) or null, got an integer"},
        {"a reference to a missing id", WithFields(R"({"Intersections": [{}, {"RoadDatas": ["nobody"]}]})"),
         F + "/Intersections/1/RoadDatas/0: no node or component has the id 'nobody' in this file"},
        {"a node where a component is expected", WithFields(R"({"slot": "root"})"),
         F + "/slot: the id 'root' names a node, expected a TestSlot"},
        {"a component where a node is expected", WithFields(R"({"target": "all"})"),
         F + "/target: the id 'all' names a TestEverything, expected a Node"},
        {"a twice given id", R"({"format": 1, "root": {"id": "a", "children": [{"id": "a"}]}})",
         "main.json#/root/children/0/id: the id 'a' is given twice"},
        {"an unknown field in a record", WithFields(R"({"intersection": {"centre": {"Midpoints": []}}})"),
         F + "/intersection/centre/Midpoints: unknown field 'Midpoints' of TestMidPoints"},
        {"a missing asset", WithFields(R"({"onTap": "events/None.json"})"),
         F + "/onTap: cannot load the asset 'events/None.json': events/None.json#: cannot read the file"},
        {"an asset of the wrong type", WithFields(R"({"onTap": "templates/Plain.json"})"),
         F + "/onTap: the asset 'templates/Plain.json' is a Template, expected a TestEvent"},
        {"a template without the component", WithFields(R"({"slotTemplate": "templates/Plain.json"})"),
         F + "/slotTemplate: the template 'templates/Plain.json' has no TestSlot on its root"},
        {"a broken asset behind a reference", WithFields(R"({"events": ["events/OnTap.json", "events/Bad.json"]})"),
         F + "/events/1: cannot load the asset 'events/Bad.json': events/Bad.json#/fields/logRaise: expected a bool, "
             "got a string"},
        {"an asset referring to itself", WithFields(R"({"slotTemplate": "main.json"})"),
         F + "/slotTemplate: cannot load the asset 'main.json': main.json#: the asset refers back to itself through "
             "its references"},
        {"a path out of the content folder", WithFields(R"({"onTap": "../events/OnTap.json"})"),
         F + "/onTap: cannot load the asset '../events/OnTap.json': ../events/OnTap.json#: not a path inside the "
             "content folder"},
        {"a file its loader refuses", WithFields(R"({"clip": "sounds/Empty.clip"})"),
         F + "/clip: cannot load the asset 'sounds/Empty.clip': sounds/Empty.clip#: an empty clip"},
        {"an unknown data asset type", R"({"format": 1, "asset": "GameEvnet"})",
         "main.json#/asset: unknown data asset type 'GameEvnet'"},
        {"a tree nested too deeply", DeepTree(300),
         "main.json#/root" + [] {
             // The root is level 0, so the 257th child down is the first node refused and 256
             // levels below the root are allowed. The 300 levels use about 600 levels of JSON
             // nesting, below the parser's limit of 1024, so the node limit is the one that is
             // met.
             std::string p;
             for (int i = 0; i < 257; ++i) p += "/children/0";
             return p;
         }() + ": nodes nested too deeply"},
    };
    for (const BadCase& c : cases) {
        WriteFile("main.json", c.text);
        // Errors of the previous case would otherwise be counted in this one, as the whole list is
        // compared below.
        log.Clear();
        // The cases all use the same file name, so a failed load must not be remembered, or a
        // later case would get an earlier result. The checks do not stop the loop, and the case
        // name tells which one failed.
        EXPECT_EQ(assets->Instantiate("main.json", *scene), nullptr) << c.name;
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error}) << c.name;
        EXPECT_FALSE(assets->IsLoaded("main.json")) << c.name;
    }
    // Checked once after the loop: a node left behind by one of the cases would still be among the
    // roots here.
    EXPECT_TRUE(scene->roots().empty()) << "no half tree is left in the scene";
}

// The second request finds a sound file that loads as an asset, but of another type, so the error
// names both types. The three errors must appear in the order of the requests.
TEST_F(BadContentTest, AMissingFileAndATemplateOfTheWrongKindAreRefused) {
    EXPECT_EQ(assets->LoadTemplate("nope.json"), nullptr);
    EXPECT_EQ(assets->LoadTemplate("events/OnTap.json"), nullptr);
    EXPECT_EQ(assets->Load("sounds/x.ogg"), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "nope.json#: cannot read the file",
                                "events/OnTap.json#: the asset is a TestEvent, expected a Template",
                                "sounds/x.ogg#: cannot read the file",
                            }));
}

// The same path fails, is rewritten and then loads without any call to forget the failure in
// between.
TEST_F(BadContentTest, AFileFixedAfterAFailureLoadsOnTheNextRequest) {
    WriteFile("main.json", WithFields(R"({"count": "x"})"));
    EXPECT_EQ(assets->LoadTemplate("main.json"), nullptr);
    WriteFile("main.json", WithFields(R"({"count": 4})"));
    auto templ = assets->LoadTemplate("main.json");
    ASSERT_TRUE(templ);
    EXPECT_EQ(templ->root()->GetComponent<TestEverything>()->count, 4);
}

TEST(TypeRegistryTest, ValidateNamesFieldsWhoseRecordOrEnumIsUndeclared) {
    // The types are local and go into a registry of their own, so the gaps left on purpose do not
    // reach the global one.
    struct Inner {
        int x = 0;
    };
    enum class Mode { A };
    struct Holder : Component {
        Inner inner;
        std::vector<Mode> modes;
    };
    TypeRegistry registry;
    // Fields may be registered before their types are declared; the gap shows only when Validate()
    // is called. For the list of modes it is the element type that needs declaring.
    registry.Component<Holder>("Holder").Field("inner", &Holder::inner).Field("modes", &Holder::modes);
    auto problems = registry.Validate();
    ASSERT_EQ(problems.size(), 2u);
    // rfind() with position 0 can match only at the start, so this tests the prefix and leaves the
    // type name after it open.
    EXPECT_EQ(problems[0].rfind("Holder.inner needs the record or enum ", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("Holder.modes needs the record or enum ", 0), 0u) << problems[1];
    // Declaring the record and the enum afterwards is enough to clear both problems, so the order
    // of registration does not matter.
    registry.Record<Inner>("Inner").Field("x", &Inner::x);
    registry.Enum<Mode>("Mode", {{"A", Mode::A}});
    EXPECT_TRUE(registry.Validate().empty());
}

TEST(TypeRegistryTest, TheGlobalRegistryWithTheTestTypesIsComplete) {
    RegisterContentTestTypes(TypeRegistry::Global());
    // Comparing with an empty list, and not just asking whether it is empty, makes a failure print
    // the problems found.
    EXPECT_EQ(TypeRegistry::Global().Validate(), std::vector<std::string>{});
}

}  // namespace
