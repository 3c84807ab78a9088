#include "platform/services/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Application.h"

namespace platform {

namespace {

// Without a rowid the key is the table's only index: one B-tree, no second lookup.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* getSql = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* setSql =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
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
    if (hasTable && !prepare()) return fail(rc);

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
    if (!hasTable) {
        rc = sqlite3_exec(db, createTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK || !prepare()) return fail(rc);
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

int SqliteKeyValueStore::Run(sqlite3_stmt* statement, const std::string& key, const std::string* value,
                             std::string* text) {
    int rc = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK && value)
        rc = sqlite3_bind_text(statement, 2, value->data(), static_cast<int>(value->size()), SQLITE_TRANSIENT);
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
