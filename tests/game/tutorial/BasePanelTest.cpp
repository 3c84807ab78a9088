/*
 * Drives panels through appearing and disappearing one frame at a time and checks the exact order
 * in which hooks, callbacks, nested panels and extensions run. The probe panel and probe extension
 * write to one journal held by the fixture, so a test compares a whole sequence instead of single
 * flags. Panels are handed out on inactive nodes: a test finishes the wiring first and then
 * activates the node, which initializes the panel and its extensions. Journal entries are cleared
 * between stages so that each comparison holds just the new ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/tutorial/BasePanel.h"
#include "game/tutorial/BasePanelExtension.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

using namespace Tarnwell;

namespace {

// Gives an absent value as "-" and cuts a present one to a whole number, so "ext Appear - 2" reads
// as no delay and a duration of 2.
std::string Show(std::optional<float> v) { return v ? std::to_string(static_cast<int>(*v)) : "-"; }

/// A panel that writes its hooks to a shared journal.
class ProbePanel : public BasePanel {
public:
    // Must be set before the first hook runs, since Note follows it without a null check.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    int initializations = 0;

    void Note(const std::string& what) { journal->push_back(label + " " + what); }

protected:
    void Initialize() override { ++initializations; }
    void PreAppear() override {
        // A panel may have no canvas at all; it then counts as "off", which is what the inner
        // panel reports in the first test.
        Note(std::string("PreAppear canvas ") + (canvas() && canvas()->enabled() ? "on" : "off"));
    }
    void PostAppear() override { Note("PostAppear"); }
    void PreDisappear() override { Note("PreDisappear"); }
    void PostDisappear() override { Note("PostDisappear"); }
};

/// An extension that takes `frames` frames to appear or disappear.
class ProbeExtension : public BasePanelExtension {
public:
    std::vector<std::string>* journal = nullptr;
    int frames = 3;
    // Frames still to run. Zero means idle, and a new Appear or Disappear call simply starts the
    // count again from frames.
    int left = 0;

    void Initialize(IPanel* iPanel) override {
        panel = iPanel;
        isInitialized = true;
        journal->push_back("ext Initialize");
    }
    void Appear(std::optional<float> delay, std::optional<float> duration) override {
        journal->push_back("ext Appear " + Show(delay) + " " + Show(duration));
        isAppearing = true;
        left = frames;
    }
    void Disappear(std::optional<float> delay, std::optional<float> duration) override {
        journal->push_back("ext Disappear " + Show(delay) + " " + Show(duration));
        isDisappearing = true;
        left = frames;
    }
    void Update() override {
        // The first test keeps an idle counter at zero, so the closing entry is written once per
        // run: with frames at 3, the third Update brings left to 0 and writes it. The entry is
        // chosen before the flags are cleared, because isAppearing decides its wording.
        if (left > 0 && --left == 0) {
            journal->push_back(isAppearing ? "ext appeared" : "ext disappeared");
            isAppearing = isDisappearing = false;
        }
    }
};

class BasePanelTest : public testing_support::SceneFixture {
protected:
    ProbePanel& MakePanel(const std::string& label, platform::Node* parent, ProbePanel* nested = nullptr,
                          ProbeExtension* listed = nullptr) {
        platform::Node& n = CreateNode(label.c_str(), parent);
        // Switched off before the panel is added, so that start-up waits until the nested panels,
        // extensions and any further components are in place.
        n.SetActive(false);
        // An off-centre start lets the centring test tell a moved panel from one left where it
        // was.
        platform::RectTransform::Of(n).setAnchoredPosition({30, 40});
        auto& panel = n.AddComponent<ProbePanel>();
        panel.journal = &journal;
        panel.label = label;
        if (nested) panel.panels.emplace_back(nested);
        if (listed) panel.extensions.emplace_back(listed);
        return panel;
    }

    std::vector<std::string> journal;
};

TEST_F(BasePanelTest, AppearRunsItsStepsFrameByFrameAndFinishesFromTheInnermostOut) {
    platform::Node& root = CreateNode("root");
    // This canvas and the outer panel's own both start disabled, so "canvas on" in the journal
    // shows that Appear enables the panel's canvas before it calls PreAppear.
    root.AddComponent<platform::Canvas>().setEnabled(false);
    auto& group = root.AddComponent<platform::CanvasGroup>();
    group.blocksRaycasts = false;
    ProbePanel& inner = MakePanel("inner", nullptr);
    platform::Node& extNode = CreateNode("ext");
    auto& extension = extNode.AddComponent<ProbeExtension>();
    extension.journal = &journal;
    extension.frames = 4;
    ProbePanel& outer = MakePanel("outer", nullptr, &inner, &extension);
    inner.node().SetActive(true);
    outer.node().SetParent(&root, false);
    outer.node().AddComponent<platform::Canvas>().setEnabled(false);
    outer.node().SetActive(true);
    EXPECT_TRUE(outer.IsInitialized());
    // The extension sits on a separate node and is initialized through the outer panel's list.
    EXPECT_EQ(journal, (std::vector<std::string>{"ext Initialize"}));
    journal.clear();

    outer.OnPreAppear() = [&] { journal.push_back("outer OnPreAppear"); };
    outer.OnPostAppear() = [&] { journal.push_back("outer OnPostAppear"); };
    // The single argument is the duration; the delay stays empty and reaches the extension as "-".
    outer.Appear(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer PreAppear canvas on", "outer OnPreAppear",
                                                 "inner PreAppear canvas off", "ext Appear - 2"}));
    EXPECT_TRUE(outer.IsAppearing());
    EXPECT_TRUE(inner.IsAppearing()) << "a nested panel's first step runs inside the parent's call";
    journal.clear();
    outer.Appear();  // ignored while appearing
    EXPECT_TRUE(journal.empty());

    Step();
    EXPECT_TRUE(inner.IsAppearing()) << "a panel never appears before its wait and progress frames pass";
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"inner PostAppear"}));
    EXPECT_TRUE(inner.IsVisible());
    Step();
    EXPECT_TRUE(outer.IsAppearing()) << "the parent waits on its extension";
    Step();
    // The extension runs for 4 frames: three steps leave its counter at 1, and the fourth ends it
    // and lets the outer panel finish in that same frame. The callback order is mirrored:
    // OnPreAppear follows the PreAppear hook, while OnPostAppear comes ahead of PostAppear.
    EXPECT_EQ(journal, (std::vector<std::string>{"inner PostAppear", "ext appeared", "outer OnPostAppear",
                                                 "outer PostAppear"}));
    EXPECT_TRUE(outer.IsVisible());
    EXPECT_FALSE(outer.IsAppearing());

    // Appearing again on a visible idle panel runs everything again.
    journal.clear();
    outer.Appear();
    // One frame more than the extension's 4, which is enough for the whole run to finish.
    Step(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "outer PostAppear"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ext Appear - -"), 1);
}

TEST_F(BasePanelTest, DisappearSwitchesTheCanvasAndRaysOffLastAndHandsOnItsDelay) {
    platform::Node& extNode = CreateNode("ext");
    extNode.SetActive(false);
    auto& extension = extNode.AddComponent<ProbeExtension>();
    extension.journal = &journal;
    extension.frames = 1;
    ProbePanel& panel = MakePanel("panel", nullptr, nullptr, &extension);
    // The same extension on the node too: it is used twice.
    platform::Node& n = panel.node();
    auto& onNode = n.AddComponent<ProbeExtension>();
    onNode.journal = &journal;
    auto& group = n.AddComponent<platform::CanvasGroup>();
    auto& canvas = n.AddComponent<platform::Canvas>();
    panel.extensions.emplace_back(&onNode);
    extNode.SetActive(true);
    n.SetActive(true);
    // Three entries come from two objects: the extension on its own node once, and the one on the
    // panel's node both as listed and as found there. Duplicates are kept, so that object receives
    // Initialize and Disappear twice.
    ASSERT_EQ(panel.Extensions().size(), 3u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "ext Initialize"), 3);

    panel.Appear();
    Step(8);
    ASSERT_TRUE(panel.IsVisible());
    journal.clear();
    // The delay is passed on to the extensions, with the duration left empty. The probes ignore it
    // and count frames, so a few steps are enough to end the disappearance.
    panel.DisappearDelayed(2);
    EXPECT_TRUE(panel.IsDisappearing());
    EXPECT_EQ(journal, (std::vector<std::string>{"panel PreDisappear", "ext Disappear 2 -", "ext Disappear 2 -",
                                                 "ext Disappear 2 -"}));
    Step(8);
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_FALSE(panel.IsDisappearing());
    EXPECT_FALSE(canvas.enabled());
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_TRUE(group.interactable) << "neither routine touches the interactable switch";

    // No step follows before the checks: Appear must restore the canvas and the raycasts within
    // the call itself.
    panel.Appear();
    EXPECT_TRUE(canvas.enabled());
    EXPECT_TRUE(group.blocksRaycasts);
}

TEST_F(BasePanelTest, CentringMovesThePanelToTheMiddleAndDestroyingEndsItsRoutines) {
    ProbePanel& kept = MakePanel("kept", nullptr);
    kept.node().SetActive(true);
    EXPECT_EQ(kept.rectTransform()->anchoredPosition(), glm::vec2(30, 40));
    ProbePanel& panel = MakePanel("panel", nullptr);
    // Has to be set before activation, because the panel is already centred when the node comes
    // on, without a frame passing.
    panel.centerOnCamera = true;
    panel.node().SetActive(true);
    EXPECT_EQ(panel.rectTransform()->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(panel.initializations, 1);

    panel.Appear();
    // Destroyed halfway through its appearance. From here the test reads the journal and no longer
    // the panel, and the extra frames would show any routine that went on running.
    platform::Destroy(panel.node());
    Step(5);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "panel PostAppear"), 0);
}

}  // namespace
