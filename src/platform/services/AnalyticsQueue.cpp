/*
 * Keeps unsent events in a SQLite table of bounded length, beside a small table of named values.
 * Open prepares the file and loads those values; after that Push writes through Store, while a
 * sender reads with Oldest and confirms with RemoveThrough. Store and RemoveThrough each work in
 * one transaction and change the counters in memory only after its commit, so a failed write
 * leaves memory and file in step. All statements share the one connection `db`.
 */
#include "platform/services/AnalyticsQueue.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/Application.h"

namespace platform {

namespace {

/// One prepared statement, finalized when it goes out of scope.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves `s` null, which the bool conversion reports and sqlite3_finalize
    // accepts.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(const std::filesystem::path& folder, std::size_t capacity) {
    std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue());
    queue->path = folder / fileName;
    queue->capacity = capacity;
    std::error_code ec;
    if (!Application::CreateFolder(folder)) return nullptr;
    // Without this check a link would fail to open under NOFOLLOW below and, if its target exists,
    // be renamed aside like a damaged file.
    if (std::filesystem::is_symlink(queue->path, ec)) {
        Log::Error("Analytics queue " + queue->path.string() + " is a link; events stay in memory");
        return nullptr;
    }
    // The second attempt runs after the first one's file was moved aside, so it normally starts on
    // a new, empty database.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Opening alone does not read the file's content; damage shows up in the statements that
        // follow, so they count as part of the open.
        const int rc = sqlite3_open_v2(queue->path.string().c_str(), &queue->db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        // WAL with a synced commit: the save store's durability, for the same reasons.
        const bool ok = rc == SQLITE_OK && queue->Exec("PRAGMA journal_mode=WAL") &&
                        queue->Exec("PRAGMA synchronous=FULL") &&
                        queue->Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)") &&
                        queue->Exec("CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, body TEXT NOT NULL)");
        if (ok) break;
        // The message belongs to the connection, so it is copied before the close. A failed open
        // can still leave a connection that has to be closed.
        const std::string reason = queue->db ? sqlite3_errmsg(queue->db) : "cannot open";
        sqlite3_close(queue->db);
        // The destructor closes `db` as well, so a stale pointer here would be closed twice.
        queue->db = nullptr;
        // If no file exists, damage cannot be the cause, and moving it aside would not help.
        if (attempt == 1 || !std::filesystem::exists(queue->path, ec)) {
            Log::Error("Analytics queue " + queue->path.string() + " cannot be opened: " + reason);
            return nullptr;
        }
        // Queued events are worth less than a working queue, but nothing is deleted.
        const std::string aside = queue->path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
        Log::Error("Analytics queue " + queue->path.string() + " is damaged (" + reason + "); kept as " + aside);
        // SQLite finds the -wal and -shm files by the database's name, so they must move along or
        // the new database would meet the old log. One that does not exist only sets `ec`.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::rename(queue->path.string() + suffix, aside + suffix, ec);
    }
    // A new file has no id yet, so it gets a fresh one, and the numbering below starts again at 1
    // under that id.
    queue->installId = queue->Meta("install", "");
    if (queue->installId.size() != 32) {
        queue->installId = AnalyticsEvent::NewId();
        queue->SetMeta("install", queue->installId);
    }
    // atoll gives 0 for text that is no number; the floor of 1 is the lowest seq FromJson accepts.
    queue->next = std::max<std::int64_t>(1, std::atoll(queue->Meta("next", "1").c_str()));
    queue->droppedCount = std::atoll(queue->Meta("dropped", "0").c_str());
    queue->count = static_cast<std::size_t>(queue->CountRows());
    return queue;
}

AnalyticsQueue::~AnalyticsQueue() { sqlite3_close(db); }

bool AnalyticsQueue::Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string AnalyticsQueue::Meta(const char* key, const std::string& fallback) {
    Statement get(db, "SELECT value FROM meta WHERE key = ?1");
    if (!get) return fallback;
    sqlite3_bind_text(get.s, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(get.s) != SQLITE_ROW) return fallback;
    // The returned string copies the text before `get` is finalized, which would free it.
    return reinterpret_cast<const char*>(sqlite3_column_text(get.s, 0));
}

bool AnalyticsQueue::SetMeta(const char* key, const std::string& value) {
    Statement set(db, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    if (!set) return false;
    sqlite3_bind_text(set.s, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(set.s, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return sqlite3_step(set.s) == SQLITE_DONE;
}

std::int64_t AnalyticsQueue::CountRows() {
    Statement rows(db, "SELECT count(*) FROM events");
    return rows && sqlite3_step(rows.s) == SQLITE_ROW ? sqlite3_column_int64(rows.s, 0) : 0;
}

bool AnalyticsQueue::Store(std::int64_t seq, const std::string& body) {
    // IMMEDIATE takes the write lock now, so another writer is met here and not halfway through.
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok) {
        Statement insert(db, "INSERT INTO events(seq, body) VALUES(?1, ?2)");
        ok = static_cast<bool>(insert);
        if (ok) {
            sqlite3_bind_int64(insert.s, 1, seq);
            sqlite3_bind_text(insert.s, 2, body.c_str(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(insert.s) == SQLITE_DONE;
        }
        // Committed together with the row, so a crash cannot leave an event stored under a number
        // that would be handed out again.
        ok = ok && SetMeta("next", std::to_string(seq + 1));
        // Counts the row just inserted: with 10000 waiting and a capacity of 10000, one must go.
        // If an earlier run left 50 and the capacity is now 10, 41 go and 10 stay. The casts keep
        // the difference signed.
        std::int64_t over = static_cast<std::int64_t>(count + 1) - static_cast<std::int64_t>(capacity);
        if (ok && over > 0) {
            Statement trim(db, "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?1)");
            ok = static_cast<bool>(trim);
            if (ok) {
                sqlite3_bind_int64(trim.s, 1, over);
                ok = sqlite3_step(trim.s) == SQLITE_DONE;
            }
            ok = ok && SetMeta("dropped", std::to_string(droppedCount + over));
        } else {
            // Below capacity the difference is negative: 5 waiting with room for 10 gives -4,
            // which would turn the new count into 10 instead of 6.
            over = 0;
        }
        ok = ok && Exec("COMMIT");
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        if (!ok) Exec("ROLLBACK");
        if (ok) {
            next = seq + 1;
            count = count + 1 - static_cast<std::size_t>(over);
            droppedCount += over;
        }
    }
    // Only the first of a row of failures is logged; a success arms the message again.
    if (!ok && !failing) Log::Error("Analytics queue cannot store an event: " + std::string(sqlite3_errmsg(db)));
    failing = !ok;
    return ok;
}

std::vector<AnalyticsQueue::Entry> AnalyticsQueue::Oldest(std::size_t limit) {
    std::vector<Entry> out;
    Statement select(db, "SELECT seq, body FROM events ORDER BY seq LIMIT ?1");
    if (!select) return out;
    sqlite3_bind_int64(select.s, 1, static_cast<sqlite3_int64>(limit));
    // An error ends the loop just as the last row does, so the caller gets the rows read until
    // then.
    while (sqlite3_step(select.s) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(select.s, 0), reinterpret_cast<const char*>(sqlite3_column_text(select.s, 1))});
    return out;
}

// Given the last seq that Oldest returned, this removes that batch and keeps events pushed since,
// as their numbers are higher.
void AnalyticsQueue::RemoveThrough(std::int64_t seq, bool refused) {
    if (!Exec("BEGIN IMMEDIATE")) return;
    Statement remove(db, "DELETE FROM events WHERE seq <= ?1");
    bool ok = static_cast<bool>(remove);
    if (ok) {
        sqlite3_bind_int64(remove.s, 1, seq);
        ok = sqlite3_step(remove.s) == SQLITE_DONE;
    }
    // Read before SetMeta, whose own write would replace the change count.
    const std::int64_t removed = ok ? sqlite3_changes(db) : 0;
    if (ok && refused) ok = SetMeta("dropped", std::to_string(droppedCount + removed));
    // On failure the rows stay, so Oldest returns the same events again.
    if (!ok || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        return;
    }
    if (refused) droppedCount += removed;
    count = static_cast<std::size_t>(CountRows());
}

void AnalyticsQueue::Clear() {
    // The `meta` table is untouched: the install id stays, numbering goes on, and these events are
    // not counted as dropped.
    if (Exec("DELETE FROM events")) count = 0;
}

}  // namespace platform
