#include "platform/services/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Application.h"

namespace platform {

namespace {

// Without a rowid the key is the table's only index: one B-tree, no second lookup.
// `sum` checks each entry: SQLite's own check sees a damaged page, not a flipped bit in
// a key or value that leaves the page well formed. Stores made before it have entries
// without one, which are trusted and given theirs at the next open.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL, sum INTEGER) WITHOUT ROWID";
// Entries that failed their check, kept for a person to look at.
constexpr const char* createAsideTable =
    "CREATE TABLE IF NOT EXISTS kv_corrupt (key TEXT NOT NULL, value TEXT NOT NULL, sum INTEGER, found TEXT NOT NULL)";
constexpr const char* getSql = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* setSql =
    "INSERT INTO kv (key, value, sum) VALUES (?1, ?2, ?3) ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
    "sum = excluded.sum";
constexpr const char* hasSql = "SELECT 1 FROM kv WHERE key = ?1";
constexpr const char* deleteSql = "DELETE FROM kv WHERE key = ?1";

// Errors that say the file's content is bad, as opposed to the file being unreachable
// (locked, unwritable, disk full), where moving it aside would lose a good save.
bool IsContentError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_SCHEMA || primary == SQLITE_FORMAT || primary == SQLITE_MISMATCH;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

/// The check of one entry: 64-bit FNV-1a over the key, a zero byte and the value.
sqlite3_int64 EntrySum(std::string_view key, std::string_view value) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::string_view bytes) {
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    };
    mix(key);
    mix(std::string_view("\0", 1));
    mix(value);
    return static_cast<sqlite3_int64>(hash);
}

std::string Column(sqlite3_stmt* statement, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

/// Renames the database and its companion files to one free "corrupt" name; the
/// -wal stays next to its database so the pair can still be examined together.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
    const std::string stem = file.string() + ".corrupt-" + UtcStamp();
    aside = stem;
    for (int n = 2; Exists(aside) || Exists(aside.string() + "-wal"); ++n) aside = stem + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file.string() + suffix;
        if (!Exists(companion)) continue;
        std::filesystem::rename(companion, aside.string() + suffix, ec);
        if (ec) {
            // A WAL left behind would be replayed into the fresh store.
            error = "moved the database but not " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& folder) {
    if (!Application::CreateFolder(folder)) {
        Log::Error("Save store unavailable: cannot create its folder " + folder.string());
        return nullptr;
    }
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore());
    store->path = folder / fileName;
    std::error_code ec;
    if (std::filesystem::is_symlink(store->path, ec)) {
        Log::Error("Save store " + store->path.string() + " is a symbolic link: refused, the file it names is left alone");
        return nullptr;
    }
    std::string reason;
    OpenResult result = store->TryOpen(reason);
    if (result == OpenResult::Unreadable) {
        std::filesystem::path aside;
        std::string moveError;
        if (!MoveAside(store->path, aside, moveError)) {
            Log::Error("Save store " + store->path.string() + " is not a readable database (" + reason +
                       ") and cannot be moved aside: " + moveError);
            return nullptr;
        }
        Log::Error("Save store " + store->path.string() + " is not a readable database (" + reason +
                   "); moved it to " + aside.string() + " and started a fresh store");
        result = store->TryOpen(reason);
    }
    if (result == OpenResult::Failed && Exists(store->path)) {
        // Most often a read-only file, folder or disk: the progress is there to show.
        std::string readReason;
        if (store->TryOpenReadOnly(readReason)) {
            Log::Error("Save store " + store->path.string() + " cannot be written (" + reason +
                       "); opened it read-only: progress is shown but not saved");
            return store;
        }
        reason += "; read-only: " + readReason;
    }
    if (result != OpenResult::Ok) {
        Log::Error("Save store " + store->path.string() + " cannot be opened: " + reason);
        return nullptr;
    }
    return store;
}

SqliteKeyValueStore::~SqliteKeyValueStore() { Close(); }

void SqliteKeyValueStore::Close() {
    for (sqlite3_stmt** s : {&getStatement, &setStatement, &hasStatement, &deleteStatement}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::Check(std::string& reason) {
    // The first read sees the header, so a file that is no database fails here; damage
    // further in shows only when its pages are read, and the save is small enough to
    // read them all at start-up.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW && verdict.empty()) verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db);
        return IsContentError(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    if (verdict != "ok") {
        reason = "integrity check: " + verdict;
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

bool SqliteKeyValueStore::TryOpenReadOnly(std::string& reason) {
    // Plainly first (it sees a WAL left by a crash); then as immutable, which needs no
    // -shm file, for a folder where not even that can be made.
    const std::string plain = path.string();
    const std::string immutable = "file:" + plain + "?immutable=1";
    for (const std::string& name : {plain, immutable}) {
        Close();
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | (name == immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        if (Check(reason) != OpenResult::Ok) continue;
        rc = sqlite3_prepare_v3(db, getSql, -1, SQLITE_PREPARE_PERSISTENT, &getStatement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db, hasSql, -1, SQLITE_PREPARE_PERSISTENT, &hasStatement, nullptr);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            continue;
        }
        readOnly = true;
        return true;
    }
    Close();
    return false;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::TryOpen(std::string& reason) {
    Close();
    // A link in the data folder could make the store write over any file the player owns.
    int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    auto fail = [&](int code) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        const bool content = IsContentError(code);
        Close();
        return content ? OpenResult::Unreadable : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) {
        // Opening touches no content: any failure here is about reaching the file.
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        Close();
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 2000);
    // Until the file has passed the checks below nothing may write to it: closing
    // would otherwise checkpoint (and remove) the WAL of a file about to be moved aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (const OpenResult checked = Check(reason); checked != OpenResult::Ok) {
        Close();
        return checked;
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&getStatement, getSql}, {&setStatement, setSql}, {&hasStatement, hasSql}, {&deleteStatement, deleteSql}};
    auto prepare = [&] {
        for (auto& [statement, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc != SQLITE_OK) return false;
        }
        return true;
    };
    // An existing kv table of some other shape fails to prepare: not our store.
    sqlite3_stmt* find = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'kv'", -1, &find, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(find);
    sqlite3_finalize(find);
    const bool hasTable = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
    if (hasTable) {
        // An existing kv table of some other shape is not our store.
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv LIMIT 0", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) return fail(rc);
    }

    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    const std::string journal = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : "";
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return fail(rc);
    if (journal != "wal")
        Log::Info("Save store " + path.string() + " runs with journal mode " + journal + " (no WAL here)");

    // FULL rather than NORMAL: with WAL, NORMAL syncs only at checkpoints, so the last
    // writes before a power cut could roll back; the game writes rarely, so an fsync
    // per write costs nothing noticeable and "stored" always means on disk.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = SQLITE_OK;
    if (!hasTable)
        rc = sqlite3_exec(db, createTable, nullptr, nullptr, nullptr);
    else if (!HasColumn("kv", "sum"))
        rc = sqlite3_exec(db, "ALTER TABLE kv ADD COLUMN sum INTEGER", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, createAsideTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK || !prepare()) return fail(rc);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    CheckEntries();
    return OpenResult::Ok;
}

bool SqliteKeyValueStore::HasColumn(const char* table, const char* column) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT ") + column + " FROM " + table + " LIMIT 0";
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

void SqliteKeyValueStore::CheckEntries() {
    struct Entry {
        std::string key, value;
        bool hasSum;
    };
    std::vector<Entry> damaged, unchecked;
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value, sum FROM kv", -1, &all, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(all)) == SQLITE_ROW) {
        Entry entry{Column(all, 0), Column(all, 1), sqlite3_column_type(all, 2) != SQLITE_NULL};
        if (!entry.hasSum) unchecked.push_back(std::move(entry));
        else if (sqlite3_column_int64(all, 2) != EntrySum(entry.key, entry.value)) damaged.push_back(std::move(entry));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(all);
    if (damaged.empty() && unchecked.empty()) return;
    for (const Entry& entry : damaged)
        Log::Warning("Save store " + path.string() + ": the entry \"" + entry.key.substr(0, 60) +
                     "\" failed its check (a damaged key or value); it is kept in the table kv_corrupt and left out");
    // One transaction: either every damaged entry is moved and every old one given its
    // check, or nothing changed and the next open tries again.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bool ok = true;
    sqlite3_stmt* keep = nullptr;
    sqlite3_stmt* drop = nullptr;
    sqlite3_stmt* stamp = nullptr;
    ok = sqlite3_prepare_v2(db, "INSERT INTO kv_corrupt (key, value, sum, found) SELECT key, value, sum, ?2 FROM kv "
                                "WHERE key = ?1", -1, &keep, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, deleteSql, -1, &drop, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "UPDATE kv SET sum = ?2 WHERE key = ?1", -1, &stamp, nullptr) == SQLITE_OK;
    const std::string found = UtcStamp();
    for (const Entry& entry : damaged) {
        if (!ok) break;
        sqlite3_bind_text(keep, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(keep, 2, found.data(), static_cast<int>(found.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(drop, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(keep) == SQLITE_DONE && sqlite3_step(drop) == SQLITE_DONE;
        sqlite3_reset(keep);
        sqlite3_reset(drop);
    }
    for (const Entry& entry : unchecked) {
        if (!ok) break;
        sqlite3_bind_text(stamp, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stamp, 2, EntrySum(entry.key, entry.value));
        ok = sqlite3_step(stamp) == SQLITE_DONE;
        sqlite3_reset(stamp);
    }
    for (sqlite3_stmt* s : {keep, drop, stamp}) sqlite3_finalize(s);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    Log::Error("Save store " + path.string() + ": cannot set its entries' checks aside: " + sqlite3_errmsg(db));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

int SqliteKeyValueStore::Run(sqlite3_stmt* statement, const std::string& key, const std::string* value,
                             std::string* text) {
    int rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && value)
        rc = sqlite3_bind_text(statement, 2, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int64(statement, 3, EntrySum(key, *value));
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && text) {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        text->assign(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc;
}

void SqliteKeyValueStore::LogFailure(const char* action, const std::string& key) {
    Log::Error(std::string("Save store cannot ") + action + " key \"" + key + "\": " + sqlite3_errmsg(db));
}

void SqliteKeyValueStore::WriteFailed(const char* action, const std::string& key) {
    // A full disk fails every write until space returns: one line, not one per write.
    if (!writesFailing) LogFailure(action, key);
    writesFailing = true;
}

std::string SqliteKeyValueStore::GetString(const std::string& key, const std::string& fallback) {
    std::string text;
    const int rc = Run(getStatement, key, nullptr, &text);
    if (rc == SQLITE_ROW) return text;
    if (rc != SQLITE_DONE) LogFailure("read", key);
    return fallback;
}

bool SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    if (readOnly) return false;  // said once, when it was opened
    if (Run(setStatement, key, &value, nullptr) == SQLITE_DONE) {
        writesFailing = false;
        return true;
    }
    WriteFailed("store", key);
    return false;
}

bool SqliteKeyValueStore::HasKey(const std::string& key) {
    const int rc = Run(hasStatement, key, nullptr, nullptr);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("look up", key);
    return rc == SQLITE_ROW;
}

bool SqliteKeyValueStore::DeleteKey(const std::string& key) {
    if (readOnly) return false;
    if (Run(deleteStatement, key, nullptr, nullptr) != SQLITE_DONE) {
        WriteFailed("delete", key);
        return false;
    }
    writesFailing = false;
    return sqlite3_changes(db) > 0;
}

}  // namespace platform
