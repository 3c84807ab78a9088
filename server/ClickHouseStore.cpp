/*
 * Stores event batches in ClickHouse and counts for each batch what was new and what was a repeat.
 * Add hands its batch to the commit rounds and blocks until the round is written. The rounds'
 * writer thread calls Commit, which asks which ids exist, drops those and inserts the rest in one
 * request. Open must have made the table and the rounds before Add is called.
 */
#include "ClickHouseStore.h"

#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

// The first level_index of one to eight digits wins, so "12" gives 12 and the largest, 99999999,
// still fits the Int32 column; a missing or other value gives -1.
int LevelOf(const platform::AnalyticsEvent& event) {
    for (const auto& p : event.params)
        if (p.name == "level_index" && !p.value.empty() && p.value.size() < 9 &&
            p.value.find_first_not_of("0123456789") == std::string::npos)
            return std::stoi(p.value);
    return -1;
}

}  // namespace

std::unique_ptr<ClickHouseStore> ClickHouseStore::Open(const std::string& address, std::string& error) {
    std::unique_ptr<ClickHouseStore> store(new ClickHouseStore());
    store->server = ClickHouse::Connect(address, error);
    if (!store->server) return nullptr;
    std::string answer;
    if (!store->server->Query("CREATE DATABASE IF NOT EXISTS crashroads", "", answer, error) ||
        !store->server->Query(std::string("CREATE TABLE IF NOT EXISTS ") + table +
                                  " (install String, seq Int64, session String, time Int64, build String,"
                                  " name String, level Int32, params String, received Int64)"
                                  " ENGINE = ReplacingMergeTree() ORDER BY (install, seq)",
                              "", answer, error))
        return nullptr;
    // Started once the table exists. The raw pointer stays valid when the unique_ptr is handed to
    // the caller, because the store itself does not move.
    store->rounds = std::make_unique<CommitRounds>([raw = store.get()](const auto& round) { return raw->Commit(round); });
    return store;
}

EventSink::Added ClickHouseStore::Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs) {
    return rounds->Add(events, receivedMs);
}

bool ClickHouseStore::Commit(const std::vector<CommitRounds::Batch*>& round) {
    // The ids are 32 hex digits and the numbers integers (the batches were checked), so
    // they can stand in the query as they are.
    std::string installs, seqs;
    for (const CommitRounds::Batch* batch : round)
        for (const auto& e : *batch->events) {
            installs += (installs.empty() ? "'" : ",'") + e.install + "'";
            seqs += (seqs.empty() ? "" : ",") + std::to_string(e.seq);
        }
    std::string answer, error;
    // The two IN lists match every pairing: for (a, 1) and (b, 2), a stored (a, 2) comes back too.
    // That is harmless, since the set below is searched by the exact pair.
    if (!server->Query(std::string("SELECT install, seq FROM ") + table + " WHERE install IN (" + installs +
                           ") AND seq IN (" + seqs + ") FORMAT TabSeparated",
                       "", answer, error))
        return false;
    std::set<std::pair<std::string, std::int64_t>> stored;
    std::istringstream lines(answer);
    std::string install;
    std::int64_t seq = 0;
    while (lines >> install >> seq) stored.insert({install, seq});
    std::string rows;
    for (CommitRounds::Batch* batch : round) {
        for (const auto& e : *batch->events) {
            // Stored before, or earlier in this round.
            if (!stored.insert({e.install, e.seq}).second) {
                ++batch->added.duplicates;
                continue;
            }
            nlohmann::json params = nlohmann::json::object();
            for (const auto& p : e.params) params[p.name] = p.value;
            const nlohmann::json row = {{"install", e.install}, {"seq", e.seq},            {"session", e.session},
                                        {"time", e.time},       {"build", e.build},        {"name", e.name},
                                        {"level", LevelOf(e)},  {"params", params.dump()}, {"received", batch->received}};
            rows += row.dump() + "\n";
            ++batch->added.stored;
        }
        // Set before the insert has run; if that fails, the false returned here makes CommitRounds
        // clear these counts.
        batch->added.ok = true;
    }
    // With only repeats there is nothing to insert, and the round still succeeds.
    return rows.empty() || server->Query(std::string("INSERT INTO ") + table + " FORMAT JSONEachRow", rows, answer, error);
}
