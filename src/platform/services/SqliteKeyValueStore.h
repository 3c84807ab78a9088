#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// The save store: one SQLite file, `save.db`, holding one table of text keys and
/// values, each entry with a check of its own (a damaged one is moved to the table
/// kv_corrupt at open, with a warning). Journal in WAL mode with synchronous=FULL, so each SetString has reached
/// the disk (the WAL is synced at every commit) when it returns and survives a crash
/// of the game or of the machine. Every statement binds its values as parameters.
class SqliteKeyValueStore : public KeyValueStore {
public:
    static constexpr const char* fileName = "save.db";

    /// Opens `folder`/save.db, creating the folder and the file when missing. A file
    /// that is not a readable store is moved aside to `save.db.corrupt-<UTC time>`
    /// (with its -wal and -shm files), an error is logged, and a fresh store is made
    /// in its place; nothing is deleted. A readable store that cannot be written (a
    /// read-only file, folder or disk) is opened read-only, with an error logged: its
    /// values read, every write fails and Saves() is false. Null, with an error
    /// logged, when no store can be opened.
    ///
    /// A write that fails is logged once; the next failures are not, until a write
    /// succeeds again.
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& folder);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::string GetString(const std::string& key, const std::string& fallback = "") override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool Saves() const override { return !readOnly; }

    const std::filesystem::path& file() const { return path; }

private:
    SqliteKeyValueStore() = default;
    enum class OpenResult { Ok, Unreadable, Failed };
    OpenResult TryOpen(std::string& reason);
    /// Opens an existing store for reading only; false with `reason` set otherwise.
    bool TryOpenReadOnly(std::string& reason);
    /// Runs the integrity check; Ok, or why not with `reason` set.
    OpenResult Check(std::string& reason);
    /// Logs a failed write unless the one before it failed too.
    void WriteFailed(const char* action, const std::string& key);
    void Close();
    /// Steps a prepared statement after binding `key` (and `value`); resets it after.
    int Run(sqlite3_stmt* statement, const std::string& key, const std::string* value, std::string* text);
    void LogFailure(const char* action, const std::string& key);
    bool HasColumn(const char* table, const char* column);
    /// Moves entries whose check fails to kv_corrupt, with a warning each, and gives
    /// entries of an older store without a check theirs.
    void CheckEntries();

    std::filesystem::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* getStatement = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* hasStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    bool readOnly = false;
    bool writesFailing = false;
};

}  // namespace platform
