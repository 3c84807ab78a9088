// The collector's SQLite store under many posts at once: the rounds that group them must
// keep each batch's own counts and store an event once, however the batches fall.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EventStore.h"
#include "support/TempDataFolder.h"

namespace {

platform::AnalyticsEvent Event(int player, int seq) {
    platform::AnalyticsEvent e;
    e.install = std::string(31, '0') + static_cast<char>('a' + player);
    e.session = std::string(32, 'f');
    e.seq = seq;
    e.time = 1700000000000;
    e.build = "0.1.0";
    e.name = "level_start";
    e.params = {{"level_index", "0"}};
    return e;
}

TEST(EventStore, BatchesPostedAtOnceAreEachCountedAndEveryEventStoredOnce) {
    testing_support::TempDataFolder folder;
    std::string error;
    auto store = EventStore::Open(folder.path() / "events.db", error);
    ASSERT_TRUE(store) << error;
    // Sixteen senders post the same four players' first ten events, each twice: forty
    // events to keep, every other copy a duplicate, whether in one round or another.
    constexpr int senders = 16;
    std::atomic<int> stored{0}, duplicates{0}, failed{0};
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s)
        threads.emplace_back([&, s] {
            for (int round = 0; round < 2; ++round)
                for (int player = 0; player < 4; ++player) {
                    std::vector<platform::AnalyticsEvent> batch;
                    for (int seq = 1; seq <= 10; ++seq) batch.push_back(Event((player + s) % 4, seq));
                    const EventSink::Added added = store->Add(batch, 1);
                    if (!added.ok) ++failed;
                    stored += added.stored;
                    duplicates += added.duplicates;
                }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(stored, 40);
    EXPECT_EQ(duplicates, senders * 2 * 4 * 10 - 40);
    EXPECT_EQ(store->Count(), 40);
}

}  // namespace
