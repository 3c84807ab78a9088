/*
 * Tests an event channel that calls its registered listeners, and the component that ties channels
 * to a list of response calls. The first tests register Probe objects straight on the channel and
 * read the call order back from a shared journal. The component test goes through activation,
 * which registers and unregisters the listener. The content tests build the same wiring from JSON
 * and see the result in the camera's is3DLocked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/GameEvent.h"
#include "game/services/GameEventListener.h"
#include "support/SceneFixture.h"
#include "support/ContentFixture.h"
#include "game/GameTypes.h"
#include "game/flow/OrbitalCamera.h"
#include "platform/content/AssetDatabase.h"

namespace {

// Writes its name before running the callback, so the journal has the call even when the callback
// changes the registrations. The journal is held by reference and must outlive the probe; the
// fixture owns it.
struct Probe : IGameEventListener {
    Probe(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
    void OnEventRaised() override {
        journal.push_back(name);
        if (onRaised) onRaised();
    }
    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> onRaised;
};

class GameEventTest : public testing_support::SceneFixture {
protected:
    std::vector<std::string> journal;
    std::shared_ptr<GameEvent> channel = std::make_shared<GameEvent>();
};

TEST_F(GameEventTest, ListenersAreCalledInReverseOrderAndOnlyOnce) {
    Probe a(journal, "A"), b(journal, "B"), c(journal, "C");
    channel->RegisterListener(&a);
    channel->RegisterListener(&b);
    // The second registration of b has no effect: B appears once in the journal, and one
    // UnregisterListener call is enough to remove it.
    channel->RegisterListener(&b);
    channel->RegisterListener(&c);
    channel->Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));
    channel->UnregisterListener(&b);
    Probe stranger(journal, "X");
    channel->UnregisterListener(&stranger);
    journal.clear();
    channel->Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "A"}));
}

TEST_F(GameEventTest, SelfRemovalDuringARaiseSkipsNobodyAndAddedListenersWait) {
    Probe a(journal, "A"), b(journal, "B"), c(journal, "C"), late(journal, "late");
    channel->RegisterListener(&a);
    channel->RegisterListener(&b);
    channel->RegisterListener(&c);
    // b changes the list in the middle of the raise, after C and before A. A must still be called,
    // and late, added at the end, waits for the next raise, where the reverse order puts it first:
    // late, C, A.
    b.onRaised = [&] {
        channel->UnregisterListener(&b);
        channel->RegisterListener(&late);
    };
    channel->Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));
    journal.clear();
    channel->Raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"late", "C", "A"}));
}

TEST_F(GameEventTest, LogsItsNameWhenAskedEvenWithoutListeners) {
    channel->name = "onTap";
    channel->Raise();
    EXPECT_TRUE(log.Entries().empty());
    channel->logRaise = true;
    channel->Raise();
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"onTap event raised"}));
}

TEST_F(GameEventTest, ListenerComponentFollowsItsActiveStateAndToleratesNoResponse) {
    auto second = std::make_shared<GameEvent>();
    platform::Node& node = CreateNode("listener");
    auto& listener = node.AddComponent<GameEventListener>();
    int calls = 0;
    listener.gameEventTuple.events = {channel, second, channel};
    listener.gameEventTuple.response.Add({platform::Ref<platform::Component>(listener), "count",
                                          [&](platform::Component&) { ++calls; }});
    node.SetActive(false);
    node.SetActive(true);  // registration happens on activation, so re-activate to pick up the events
    channel->Raise();
    second->Raise();
    EXPECT_EQ(calls, 2) << "a channel listed twice still calls once per raise";
    node.SetActive(false);
    channel->Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(channel->Listeners().empty());
    node.SetActive(true);
    // Clearing the response leaves the listener registered on its channels, so this raise reaches
    // a listener with nothing to call.
    listener.gameEventTuple.response.Clear();
    channel->Raise();
    EXPECT_EQ(calls, 2);
}

/// A listener as a level wires it: its response calls a component of the same file.
class GameEventContentTest : public testing_support::ContentFixture {
protected:
    // The types are registered before the JSON is read, since it names the components and the
    // asset by type.
    GameEventContentTest() {
        RegisterGameTypes(platform::TypeRegistry::Global());
        WriteFile("events/OnTap.json", R"({"format": 1, "asset": "GameEvent"})");
        // Three ToggleLock entries are used because an odd number leaves a visible change: the
        // lock goes on, off, on.
        WriteFile("templates/Listener.json", R"({
  "format": 1,
  "root": {
    "name": "Listener",
    "components": [
      {"type": "OrbitalCamera", "id": "camera"},
      {"type": "GameEventListener", "fields": {"gameEventTuple": {
        "events": ["events/OnTap.json"],
        "response": [{"target": "camera", "method": "ToggleLock"}, {"target": "camera", "method": "ToggleLock"},
                     {"target": "camera", "method": "ToggleLock"}]}}}
    ]
  }
})");
    }
};

TEST_F(GameEventContentTest, AResponseReadFromAFileCallsTheCopiesOfItsTargets) {
    platform::Node* first = assets->Instantiate("templates/Listener.json", *scene);
    ASSERT_TRUE(first) << (log.Entries().empty() ? "" : log.Entries().front().message);
    // The copy's response must point at the copy's camera. If it kept the first camera as its
    // target, that one would be toggled six times and end unlocked, and the second wouldn't be
    // toggled at all.
    platform::Node* second = &scene->Instantiate(*first);
    auto channel = assets->Load<GameEvent>("events/OnTap.json");
    ASSERT_TRUE(channel);
    ASSERT_EQ(channel->Listeners().size(), 2u);
    EXPECT_EQ(first->GetComponent<GameEventListener>()->gameEventTuple.Response().Count(), 3u);

    channel->Raise();
    EXPECT_TRUE(first->GetComponent<OrbitalCamera>()->is3DLocked) << "three toggles leave it locked";
    EXPECT_TRUE(second->GetComponent<OrbitalCamera>()->is3DLocked) << "the copy calls its own camera";
    platform::Destroy(second);
    Step();
    channel->Raise();
    EXPECT_FALSE(first->GetComponent<OrbitalCamera>()->is3DLocked);
}

TEST_F(GameEventContentTest, AResponseNamingAnUndeclaredMethodRefusesTheFile) {
    WriteFile("templates/Bad.json", R"({"format": 1, "root": {"components": [
      {"type": "OrbitalCamera", "id": "camera"},
      {"type": "GameEventListener", "fields": {"gameEventTuple": {
        "response": [{"target": "camera", "method": "ToggleLok"}]}}}]}})");
    // One misspelt method name makes the whole instantiation return null, and the last log entry
    // must quote that name.
    EXPECT_FALSE(assets->Instantiate("templates/Bad.json", *scene));
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_NE(log.Entries().back().message.find("ToggleLok"), std::string::npos) << log.Entries().back().message;
}

}  // namespace
