/*
 * Checks when component hooks run, in what order, and when destroyed objects really go. Test
 * components write each hook to a shared journal, which is compared with the expected list after
 * nodes are changed directly or frames are stepped. References held across a destruction show when
 * a target starts to read as gone. Many tests step once and clear the journal first, so that the
 * hooks of coming alive do not mix with those under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneFixture.h"

using namespace platform;

namespace {

/// Writes "<name>.<hook>" into a shared journal for every hook it receives.
class Recorder : public Component {
public:
    // The journal is held by reference and must outlive the recorder, since OnDisable and
    // OnDestroy still write to it during teardown.
    explicit Recorder(std::vector<std::string>& j, std::string theTag = "r") : journal(j), tag(std::move(theTag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Every call is counted but only the first is noted, so expected journals stay the same length
    // however many frames run.
    void Update() override {
        ++updates;
        if (updates == 1) Note("Update");
        // Called after the count has gone up, so a callback sees updates as 1 in its first frame.
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        // Noted once, and only while exactly one Update has run, which ties the entry to the first
        // frame.
        if (updates == 1 && !lateNoted) {
            lateNoted = true;
            Note("LateUpdate");
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void(Recorder&)> onUpdate;
    int updates = 0;

private:
    void Note(const char* hook) { journal.push_back(tag + "." + hook); }
    std::vector<std::string>& journal;
    std::string tag;
    bool lateNoted = false;
};

using Journal = std::vector<std::string>;

class LifecycleTest : public testing_support::SceneFixture {
protected:
    // The scene goes first: its teardown still writes to the journal.
    ~LifecycleTest() override { scene.reset(); }
    // Members of this class are destroyed before those of its base, so without the reset above the
    // inherited scene would outlive the journal.
    Journal journal;
};

// Each case builds a scene in its own way and names the full journal expected after the given
// number of frames. An empty list means that not even Awake may run.
TEST_F(LifecycleTest, HooksRunInOrderForEachWayOfComingAlive) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Journal&)> build;  // builds, may step
        int frames;
        Journal expected;
    };
    const std::vector<Case> cases = {
        {"added to an active node",
         [](Scene& s, Journal& j) { s.CreateNode("a").AddComponent<Recorder>(j); }, 1,
         {"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}},
        {"added to an inactive node",
         [](Scene& s, Journal& j) {
             Node& n = s.CreateNode("a");
             // Switched off before the component is added; in that state Awake waits as well,
             // however many frames pass.
             n.SetActive(false);
             n.AddComponent<Recorder>(j);
         },
         3, {}},
        {"inactive node activated later",
         [](Scene& s, Journal& j) {
             Node& n = s.CreateNode("a");
             n.SetActive(false);
             n.AddComponent<Recorder>(j);
             // Activation runs the Awake held back so far, then OnEnable; Start and the updates
             // follow in the next frame.
             n.SetActive(true);
         },
         1, {"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}},
        {"disabled component",
         [](Scene& s, Journal& j) {
             auto& r = s.CreateNode("a").AddComponent<Recorder>(j);
             // Awake and OnEnable already ran inside AddComponent, so disabling now adds
             // OnDisable, and Start never comes in the two frames.
             r.setEnabled(false);
         },
         2, {"r.Awake", "r.OnEnable", "r.OnDisable"}},
        {"detached tree attached to the scene",
         [](Scene& s, Journal& j) {
             auto tree = std::make_unique<Node>("t");
             tree->AddComponent<Recorder>(j, "parent");
             tree->AddChild("c").AddComponent<Recorder>(j, "child");
             // Marks the end of building: every hook after it in the journal was set off by
             // Attach. With no frames run, Attach itself must call them, parent before child.
             j.push_back("built");
             s.Attach(std::move(tree));
         },
         0, {"built", "parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}},
        {"inactive child of an attached tree waits",
         [](Scene& s, Journal& j) {
             auto tree = std::make_unique<Node>("t");
             Node& child = tree->AddChild("c");
             child.AddComponent<Recorder>(j, "child");
             // The component was added while the child was still active, but the tree was
             // detached, so no hook has run by now.
             child.SetActive(false);
             s.Attach(std::move(tree));
         },
         2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Statics::ResetAll();
        // Declared before the scene and so destroyed after it, because the teardown of the scene
        // writes here. The comparison comes before that teardown, so its hooks are in no expected
        // list.
        Journal j;
        Scene local;
        Engine localEngine(local);
        c.build(local, j);
        localEngine.Run(c.frames);
        EXPECT_EQ(j, c.expected);
    }
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
    Node& a = CreateNode("a");
    auto& ra = a.AddComponent<Recorder>(journal, "a");
    Node& b = CreateNode("b");
    b.AddComponent<Recorder>(journal, "b");
    Step();
    journal.clear();

    Ref<Node> refA(a), refB(b);
    bool seenDuringFrame = false;
    ra.onUpdate = [&](Recorder&) {
        // The Step above was the first update, so this fires in the next one, after the journal
        // has been cleared.
        if (ra.updates == 2) {
            Destroy(refB.get());
            // Read straight after Destroy, which only asks for the removal; the node must still be
            // there.
            seenDuringFrame = static_cast<bool>(refB);
        }
    };
    Step();
    EXPECT_TRUE(seenDuringFrame) << "a reference reads alive until the end of the frame";
    EXPECT_FALSE(refB) << "gone after the frame";
    EXPECT_EQ(journal, (Journal{"b.OnDisable", "b.OnDestroy"}));

    journal.clear();
    DestroyImmediate(refA.get());
    EXPECT_FALSE(refA);
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(scene->roots().empty());
}

TEST_F(LifecycleTest, ATreeDestroyedFreeingLaterIsGoneAtOnceAndItsMemoryAtTheEndOfTheNextFrame) {
    // Counts its destructor: the memory going.
    struct Counted : Component {
        // The counter belongs to the test and is held by reference, so it can be read after the
        // component is gone.
        explicit Counted(int& theCount) : count(theCount) {}
        ~Counted() override { ++count; }
        int& count;
    };
    int freed = 0;
    Node& level = CreateNode("level");
    level.AddComponent<Recorder>(journal, "level");
    Node& car = level.AddChild("car");
    car.AddComponent<Recorder>(journal, "car");
    car.AddComponent<Counted>(freed);
    Step();
    journal.clear();
    Ref<Node> levelRef(level), carRef(car);
    Ref<Recorder> recorderRef(*car.GetComponent<Recorder>());

    scene->DestroyImmediateFreeingLater(level);
    // The whole tree is disabled first, parent before child, and only then do the OnDestroy hooks
    // run in the same order.
    EXPECT_EQ(journal, (Journal{"level.OnDisable", "car.OnDisable", "level.OnDestroy", "car.OnDestroy"}));
    EXPECT_FALSE(levelRef);
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_TRUE(scene->roots().empty());
    EXPECT_TRUE(scene->FindObjectsOfType<Recorder>(true).empty());
    EXPECT_EQ(freed, 0);
    Step();
    EXPECT_EQ(freed, 0) << "kept through the frame it was destroyed in";
    Step();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(journal.size(), 4u) << "no hook runs again";

    Node& other = CreateNode("other");
    other.AddComponent<Counted>(freed);
    scene->DestroyImmediateFreeingLater(other);
    // No frame runs after the second destruction, so the memory is still waiting when the scene
    // goes; the count rises from 1 to 2 here.
    scene.reset();
    EXPECT_EQ(freed, 2) << "a scene that goes first lets go of it too";
}

TEST_F(LifecycleTest, DestroyRequestedDuringUpdateLetsThatFrameFinish) {
    Node& n = CreateNode("n");
    auto& r = n.AddComponent<Recorder>(journal);
    r.onUpdate = [&](Recorder& self) { Destroy(&self.node()); };
    Ref<Recorder> ref(r);
    // The first frame gives the whole journal, with LateUpdate still running after the request.
    // The two further frames must add nothing.
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.OnDisable",
                                "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ReferencesToADestroyedTreeReadEmptyAtEveryLevel) {
    Node& root = CreateNode("root");
    Node& child = root.AddChild("child");
    auto& comp = child.AddComponent<Recorder>(journal);
    Ref<Node> rRoot(root), rChild(child);
    Ref<Recorder> rComp(comp);
    Ref<Component> rBase(rComp);
    Destroy(root);
    // Outside a frame too, Destroy leaves the tree readable until the next Step ends.
    EXPECT_TRUE(rChild);
    Step();
    EXPECT_FALSE(rRoot);
    EXPECT_FALSE(rChild);
    EXPECT_FALSE(rComp);
    EXPECT_FALSE(rBase);
    EXPECT_TRUE(rComp.IsDestroyed());
    // IsDestroyed tells a reference whose target went away from one that never had a target,
    // although both read as empty.
    EXPECT_FALSE(Ref<Node>().IsDestroyed());
}

TEST_F(LifecycleTest, AStaleReferenceStaysEmptyWhenItsTargetsPlaceIsTakenAgain) {
    Ref<Node> stale(CreateNode("first"));
    Ref<Node> copy = stale;
    DestroyImmediate(stale.get());
    // New objects take the places the destroyed ones left.
    std::vector<Ref<Node>> fresh;
    // Fifty new nodes make it likely that the old place is used again; a reference that went by
    // place alone would then read as alive.
    for (int i = 0; i < 50; ++i) fresh.emplace_back(CreateNode("again"));
    EXPECT_FALSE(stale);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(stale.IsDestroyed());
    for (auto& ref : fresh) ASSERT_TRUE(ref);
    Ref<Node> later = stale;  // copied after the fact: still the old, gone target
    EXPECT_FALSE(later);
}

// Hooks of the three per-frame phases, each written by its own kind of component.
class UpdateOnly : public Component {
public:
    explicit UpdateOnly(Journal& j, int theId) : journal(j), id(theId) {}
    void Update() override { journal.push_back("U" + std::to_string(id)); }
    Journal& journal;
    int id;
};

class LateOnly : public Component {
public:
    explicit LateOnly(Journal& j, int theId) : journal(j), id(theId) {}
    void LateUpdate() override { journal.push_back("L" + std::to_string(id)); }
    Journal& journal;
    int id;
};

TEST_F(LifecycleTest, PhasesRunOnlyTheirHooksInCreationOrderThroughRemovalsAndAdditions) {
    // Mixed kinds, many of them removed (enough to pack the lists), more added after.
    std::vector<Component*> made;
    // Every third node gets an Update component, the next a LateUpdate one and the next a plain
    // one without hooks. Each adds one entry, so made[i] belongs to number i.
    for (int i = 0; i < 300; ++i) {
        Node& n = CreateNode("n");
        if (i % 3 == 0) made.push_back(&n.AddComponent<UpdateOnly>(journal, i));
        if (i % 3 == 1) made.push_back(&n.AddComponent<LateOnly>(journal, i));
        if (i % 3 == 2) made.push_back(&n.AddComponent<Component>());
    }
    Step();
    // Four of every five components go, 240 of the 300, while their nodes stay. Removal is
    // deferred, so the Step after this carries it out.
    for (int i = 0; i < 300; ++i)
        if (i % 5 != 0) Destroy(made[static_cast<std::size_t>(i)]);
    Step();
    Node& extra = CreateNode("extra");
    // Added in the opposite order to the phases: U1001 must still come before L1000.
    extra.AddComponent<LateOnly>(journal, 1000);
    extra.AddComponent<UpdateOnly>(journal, 1001);
    journal.clear();
    Step();

    Journal expected;
    // An Update component has i % 3 == 0, and together with i % 5 == 0 that leaves multiples of
    // 15: 0, 15, up to 285.
    for (int i = 0; i < 300; i += 15) expected.push_back("U" + std::to_string(i));  // kept: i % 5 == 0
    expected.push_back("U1001");
    // Here i % 3 == 1 and i % 5 == 0 both hold, which gives 10, 25, up to 295.
    for (int i = 10; i < 300; i += 15) expected.push_back("L" + std::to_string(i));
    expected.push_back("L1000");
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ComponentsOffWhileTheirTypesLeaveAPhaseStillRunTheirOwnHooksWhenSwitchedOn) {
    // Off from the start: in the lists while their types are found to do nothing in
    // the other phases (UpdateOnly in Late, LateOnly in Update), by instances that run.
    Node& off = CreateNode("off");
    off.SetActive(false);
    off.AddChild("u").AddComponent<UpdateOnly>(journal, 1);
    off.AddChild("l").AddComponent<LateOnly>(journal, 2);
    Node& on = CreateNode("on");
    on.AddComponent<UpdateOnly>(journal, 3);
    on.AddComponent<LateOnly>(journal, 4);
    Step(3);  // found, then swept a list a frame
    journal.clear();
    // These components are older than those on the other node, so they must run first in each
    // phase although they come alive later.
    off.SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"U1", "U3", "L2", "L4"})) << "in creation order, each in its own phase";
    Node& later = CreateNode("later");
    later.AddComponent<UpdateOnly>(journal, 5);
    later.AddComponent<LateOnly>(journal, 6);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"U1", "U3", "U5", "L2", "L4", "L6"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateEvenAfterReactivation) {
    Node& n = CreateNode("n");
    n.AddComponent<Recorder>(journal);
    Step();
    n.SetActive(false);
    Step();
    n.SetActive(true);
    Step();
    // Reactivation adds only OnEnable: Awake and Start are not repeated, and later updates are
    // counted without being noted.
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.OnDisable",
                                "r.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    Node& n = CreateNode("n");
    auto& r = n.AddComponent<Recorder>(journal, "first");
    Recorder* added = nullptr;
    r.onUpdate = [&](Recorder& self) {
        // The check keeps it to one new component; without it, every frame would add another.
        if (!added) added = &self.node().AddComponent<Recorder>(journal, "second");
    };
    Step();
    EXPECT_EQ(added->updates, 0);
    Step();
    EXPECT_EQ(added->updates, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheWholeSubtreeOnce) {
    Node& root = CreateNode("root");
    Node& mid = root.AddChild("mid");
    mid.AddComponent<Recorder>(journal, "mid");
    Node& leaf = mid.AddChild("leaf");
    leaf.AddComponent<Recorder>(journal, "leaf");
    // Switched off by itself before the parent, so the leaf has had its OnDisable and must neither
    // get a second one nor come back with the root.
    leaf.SetActive(false);
    Step();
    journal.clear();
    root.SetActive(false);
    EXPECT_EQ(journal, (Journal{"mid.OnDisable"}));
    EXPECT_FALSE(mid.activeInHierarchy());
    EXPECT_TRUE(mid.activeSelf());
    journal.clear();
    root.SetActive(true);
    EXPECT_EQ(journal, (Journal{"mid.OnEnable"}));
    EXPECT_FALSE(leaf.activeInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveNodeDisables) {
    Node& off = CreateNode("off");
    off.SetActive(false);
    Node& n = CreateNode("n");
    n.AddComponent<Recorder>(journal);
    n.SetParent(&off);
    // No frame is stepped, so SetParent itself must call OnDisable, and Start has not run.
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    EXPECT_EQ(n.parent(), &off);
    EXPECT_EQ(scene->roots().size(), 1u);
}

}  // namespace
