#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/GameEvent.h"
#include "game/services/GameEventListener.h"
#include "support/SceneFixture.h"

namespace {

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
    listener.gameEventTuple.response.emplace();
    listener.gameEventTuple.response->Add([&] { ++calls; });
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
    listener.gameEventTuple.response.reset();
    channel->Raise();
    EXPECT_EQ(calls, 2);
}

}  // namespace
