/*
 * Keeps collected events in one SQLite table, keyed by install id and sequence number so that a
 * repeat is ignored. Open prepares the connection and the table, then gives CommitRounds a
 * callback to Commit. Add hands its batch to that object, and Commit writes a whole round of
 * batches in one transaction. Commit and Count share the connection under dbLock.
 */
#include "EventStore.h"

#include <cstdlib>

#include <sqlite3.h>

namespace {

// Accepts only values of one to eight digits, so atoi cannot overflow: "12" gives 12, while "-1"
// is passed over and the result is -1 unless a later param fits.
int LevelOf(const platform::AnalyticsEvent& event) {
    for (const auto& p : event.params)
        if (p.name == "level_index" && !p.value.empty() && p.value.size() < 9 &&
            p.value.find_first_not_of("0123456789") == std::string::npos)
            return std::atoi(p.value.c_str());
    return -1;
}

std::string ParamsJson(const platform::AnalyticsEvent& event) {
    // The params are checked to plain characters, so no escaping is needed.
    std::string text = "{";
    for (const auto& p : event.params) {
        // A length above 1 means a pair already follows the brace, so commas fall only between
        // pairs.
        if (text.size() > 1) text += ',';
        text += "\"" + p.name + "\":\"" + p.value + "\"";
    }
    return text + "}";
}

}  // namespace

std::unique_ptr<EventStore> EventStore::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<EventStore> store(new EventStore());
    if (sqlite3_open_v2(file.string().c_str(), &store->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails; it holds the message,
        // and the store's destructor closes it.
        error = store->db ? sqlite3_errmsg(store->db) : "cannot open";
        return nullptr;
    }
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS events("
        " install TEXT NOT NULL, seq INTEGER NOT NULL, session TEXT NOT NULL, time INTEGER NOT NULL,"
        " build TEXT NOT NULL, name TEXT NOT NULL, level INTEGER, params TEXT NOT NULL,"
        " received INTEGER NOT NULL, PRIMARY KEY(install, seq)) WITHOUT ROWID;";
    char* message = nullptr;
    if (sqlite3_exec(store->db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot set up the events table";
        sqlite3_free(message);
        return nullptr;
    }
    // The plain pointer stays valid after the return, since moving the unique_ptr does not move
    // the store itself.
    store->rounds = std::make_unique<CommitRounds>([raw = store.get()](const auto& round) { return raw->Commit(round); });
    return store;
}

EventStore::~EventStore() {
    // Members are destroyed only after this body has run, so without the reset the connection
    // would close before the rounds are gone.
    rounds.reset();
    sqlite3_close(db);
}

EventSink::Added EventStore::Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs) {
    return rounds->Add(events, receivedMs);
}

bool EventStore::Commit(const std::vector<CommitRounds::Batch*>& round) {
    std::lock_guard<std::mutex> hold(dbLock);
    // Takes the write lock at once, so a competing writer makes the round fail here, before any
    // row is inserted.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "INSERT OR IGNORE INTO events(install, seq, session, time, build, name, level, "
                                 "params, received) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                                 -1, &insert, nullptr) == SQLITE_OK;
    for (CommitRounds::Batch* pending : round) {
        pending->added = Added{};
        for (std::size_t i = 0; ok && i < pending->events->size(); ++i) {
            const auto& e = (*pending->events)[i];
            const std::string params = ParamsJson(e);
            sqlite3_bind_text(insert, 1, e.install.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, e.seq);
            sqlite3_bind_text(insert, 3, e.session.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 4, e.time);
            sqlite3_bind_text(insert, 5, e.build.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 6, e.name.c_str(), -1, SQLITE_TRANSIENT);
            const int level = LevelOf(e);
            // A null level keeps the event stored but out of the funnel, whose query asks for
            // levels that are not null.
            if (level >= 0) sqlite3_bind_int(insert, 7, level);
            else sqlite3_bind_null(insert, 7);
            sqlite3_bind_text(insert, 8, params.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 9, pending->received);
            ok = sqlite3_step(insert) == SQLITE_DONE;
            // An ignored insert also ends in SQLITE_DONE; the change count of 0 is what tells a
            // duplicate from a stored row.
            if (ok) (sqlite3_changes(db) ? pending->added.stored : pending->added.duplicates)++;
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        pending->added.ok = ok;
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection would
    // then fail.
    if (!ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

std::int64_t EventStore::Count() {
    std::lock_guard<std::mutex> hold(dbLock);
    sqlite3_stmt* count = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        n = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    return n;
}
