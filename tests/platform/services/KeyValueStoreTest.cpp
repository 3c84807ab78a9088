/*
 * Checks the string store in its in-memory and SQLite forms, above all what the file form keeps
 * when a process is killed, a file is damaged or a disk is full. The tests open a store on a
 * temporary folder, close it, change the file from outside, open it again and compare values, log
 * lines and the files left behind. Forked children act as other runs of the game: their memory is
 * lost when they end, so only what reached the file counts, and limits set in them do not touch
 * the test process.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteKeyValueStore.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public testing_support::SceneFixture {
protected:
    testing_support::TempDataFolder data;
    // Open takes the folder and picks this file name itself, so tests that prepare or damage the
    // save must use the same name.
    fs::path file() const { return data.path() / "save.db"; }
};

// Gives an empty string for a file that cannot be opened too, so a caller that must tell missing
// from empty has to check separately.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The temporary stream is flushed and closed before the function
// returns, so the bytes can be read straight after.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

/// Runs `body` in a forked child and returns its exit code (-1 when it did not exit).
int RunInChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // _exit skips exit handlers and stdio flushing, so output the parent had buffered before the
    // fork is not printed twice. The body has returned by then, so a store it opened is already
    // closed.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives bare names in no particular order and does not look into subfolders.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename());
    return out;
}

// Finds the damaged database by its prefix and leaves out the -wal and -shm files that move with
// it. Returns an empty path when there is none; a second one fails the test but does not stop it.
fs::path OnlyAside(const fs::path& folder) {
    fs::path found;
    for (auto& name : FilesIn(folder)) {
        const std::string s = name.string();
        if (s.rfind("save.db.corrupt-", 0) == 0 && s.find("-wal") == std::string::npos &&
            s.find("-shm") == std::string::npos) {
            EXPECT_TRUE(found.empty()) << "one aside file expected";
            found = folder / name;
        }
    }
    return found;
}

TEST_F(KeyValueStoreTest, BothBackendsKeepTextKeysAndValues) {
    auto sqlite = SqliteKeyValueStore::Open(data.path());
    ASSERT_TRUE(sqlite);
    MemoryKeyValueStore memory;
    // Both forms go through the same calls, so that code written against one holds for the other.
    for (KeyValueStore* store : std::vector<KeyValueStore*>{&memory, sqlite.get()}) {
        SCOPED_TRACE(store == &memory ? "memory" : "sqlite");
        EXPECT_EQ(store->GetString("saveData.LastReachedLevel", "fallback"), "fallback");
        EXPECT_EQ(store->GetString("saveData.LastReachedLevel"), "");
        EXPECT_FALSE(store->HasKey("saveData.LastReachedLevel"));

        EXPECT_TRUE(store->SetString("saveData.LastReachedLevel", "3"));
        EXPECT_TRUE(store->SetString("saveData.LastReachedLevel", "12"));
        EXPECT_EQ(store->GetString("saveData.LastReachedLevel", "x"), "12") << "a second Set replaces the first";

        EXPECT_TRUE(store->SetString("empty", ""));
        EXPECT_TRUE(store->HasKey("empty"));
        EXPECT_EQ(store->GetString("empty", "fallback"), "") << "a stored empty value is not a missing one";

        // Quotes and SQL in keys and values are data: every statement binds them.
        const std::string odd = "it's \"quoted\"'); DROP TABLE kv; --";
        EXPECT_TRUE(store->SetString(odd, odd + " \u00e9\u2713\n"));
        EXPECT_EQ(store->GetString(odd), odd + " \u00e9\u2713\n");
        // The first entry still reads, so the DROP TABLE text was stored and not run.
        EXPECT_EQ(store->GetString("saveData.LastReachedLevel"), "12");

        EXPECT_TRUE(store->DeleteKey("empty"));
        // The result tells whether there was anything to delete.
        EXPECT_FALSE(store->DeleteKey("empty"));
        EXPECT_FALSE(store->HasKey("empty"));
        EXPECT_EQ(store->GetString("empty", "gone"), "gone");
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(KeyValueStoreTest, ValuesSetInOneProcessAreReadInAnother) {
    const fs::path folder = data.path() / "nested" / "data";  // the folder is made on open
    // Failed expectations in a child do not reach the parent's test result, so the exit code says
    // which step failed: 2 for the open, 3 for a write.
    const int rc = RunInChild([&] {
        auto store = SqliteKeyValueStore::Open(folder);
        if (!store) return 2;
        // Overwrites one key and deletes another, so the reader must find the final state: 150 and
        // no "gone".
        bool ok = store->SetString("saveData.LastReachedLevel", "7") && store->SetString("Gold.Amount", "250") &&
                  store->SetString("Gold.Amount", "150") && store->SetString("gone", "x") && store->DeleteKey("gone");
        return ok ? 0 : 3;
    });
    ASSERT_EQ(rc, 0);
    auto store = SqliteKeyValueStore::Open(folder);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("saveData.LastReachedLevel"), "7");
    EXPECT_EQ(store->GetString("Gold.Amount"), "150");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(KeyValueStoreTest, AWriterKilledMidLoopLosesNoCompletedSet) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(reports[0]);
        auto store = SqliteKeyValueStore::Open(data.path());
        if (!store) _exit(2);
        // Has no end of its own: the child leaves by an _exit on failure or by the parent's kill.
        for (std::uint32_t i = 0;; ++i) {
            if (!store->SetString("key." + std::to_string(i), "value." + std::to_string(i))) _exit(3);
            if (!store->SetString("counter", std::to_string(i))) _exit(3);
            // Reported only once both Sets have returned.
            if (write(reports[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
        }
    }
    // The parent must give up its copy of the write end, or the reads after the kill would wait
    // forever instead of meeting the end of the pipe.
    close(reports[1]);
    // Below the first number, 0, so that no report at all can be told from a report of 0.
    std::int64_t last = -1;
    std::uint32_t value = 0;
    while (last < 150 && read(reports[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    // The child keeps writing while the parent reads, so the kill can land anywhere in a round.
    // Reports already in the pipe survive it; the loop below drains them, so `last` ends as the
    // highest number whose two Sets are known to have returned.
    kill(pid, SIGKILL);
    while (read(reports[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    close(reports[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code here would mean the writer failed before the kill, and the test would prove
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, with status " << status;
    ASSERT_GE(last, 150);

    auto store = SqliteKeyValueStore::Open(data.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    for (std::int64_t i = 0; i <= last; ++i)
        ASSERT_EQ(store->GetString("key." + std::to_string(i)), "value." + std::to_string(i)) << "key " << i;
    // May be above `last`: the child can be killed after the counter is set but before it reports.
    // A lower value would be a lost write.
    EXPECT_GE(std::stoll(store->GetString("counter", "-1")), last);
}

// One way to spoil the save file, with a name for the failure trace.
struct Damage {
    const char* what;
    std::function<void(const fs::path& file)> make;
};

// Returns void because the ASSERT macros need it; a failed one leaves only this function, not the
// calling test.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAsideAndAFreshStoreWorks) {
    // Four kinds of damage: no database at all; a correct 16-byte header, its closing zero byte
    // kept by the explicit length, before junk; a real database with its second half gone; and a
    // sound database whose kv table has other columns.
    const std::vector<Damage> cases = {
        {"text", [](const fs::path& f) { WriteAll(f, std::string(4000, 'x') + "not a database\n"); }},
        {"a database header followed by junk",
         [](const fs::path& f) { WriteAll(f, std::string("SQLite format 3\0", 16) + std::string(8000, '\x5a')); }},
        {"a database cut in half",
         [](const fs::path& f) {
             {
                 // The inner block closes the store before the file is cut, so no open connection
                 // can write to it afterwards.
                 auto store = SqliteKeyValueStore::Open(f.parent_path());
                 for (int i = 0; i < 3000; ++i) store->SetString("key." + std::to_string(i), std::string(40, 'v'));
             }
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"a database of another shape",
         [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE kv (id INTEGER, blob BLOB); INSERT INTO kv VALUES (1, x'00')"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder, or OnlyAside would find the file left by the case
        // before.
        fs::remove_all(data.path());
        fs::create_directories(data.path());
        c.make(file());
        // SQLite looks for a journal under this name beside save.db, so one left behind would be
        // taken as belonging to the fresh store.
        WriteAll(data.path() / "save.db-wal", "stale journal");
        const std::string before = ReadAll(file());
        log.Clear();

        auto store = SqliteKeyValueStore::Open(data.path());
        ASSERT_TRUE(store);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("moved it to"), std::string::npos) << log.Errors()[0];

        const fs::path aside = OnlyAside(data.path());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadAll(aside), before) << "the damaged file is kept as it was";
        EXPECT_EQ(ReadAll(aside.string() + "-wal"), "stale journal") << "its journal goes with it";

        // In the halved database this key had been written; the fresh store starts empty and
        // salvages nothing.
        EXPECT_FALSE(store->HasKey("key.1"));
        EXPECT_TRUE(store->SetString("saveData.LastReachedLevel", "1"));
        // Closed first, so the value read next has to come from the file.
        store.reset();
        auto reopened = SqliteKeyValueStore::Open(data.path());
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetString("saveData.LastReachedLevel"), "1");
        // The log was not cleared after the first open, so the count still includes that one
        // error.
        EXPECT_EQ(log.Errors().size(), 1u) << "the fresh store opens without complaint";
    }
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeReachedIsNotMovedAndTheGamePlaysOnInMemory) {
    // A plain file stands where the folder should be, so no save can be reached or made. That is
    // not damage: Open returns null and leaves it alone.
    const fs::path blocked = data.path() / "data";
    WriteAll(blocked, "a file where the folder should be");
    EXPECT_EQ(SqliteKeyValueStore::Open(blocked), nullptr);
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_EQ(ReadAll(blocked), "a file where the folder should be");
    EXPECT_EQ(FilesIn(data.path()).size(), 1u) << "nothing moved aside";

    log.Clear();
    Services::UseFileBackends(blocked);
    EXPECT_FALSE(log.Errors().empty());
    // The file store could not be opened, yet there is a working store to call, so the game needs
    // no null check.
    EXPECT_TRUE(Services::store().SetString("k", "v"));
    EXPECT_EQ(Services::store().GetString("k"), "v");
}

/// Runs `sql` on the save file behind the store's back, as damage or an old build would.
void Tamper(const fs::path& file, const std::string& sql) {
    // sqlite3_open creates the file when there is none, which lets a test build an old save from
    // nothing. The statement is checked with EXPECT, not ASSERT, so that the message is freed and
    // the database closed after a failure too; sqlite3_free accepts the null left by a success.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, AnEntryDamagedInAKeyOrValueIsKeptAsideAtOpenAndTheRestReads) {
    {
        auto store = SqliteKeyValueStore::Open(data.path());
        ASSERT_TRUE(store);
        store->SetString("saveData.LastReachedLevel", "12");
        store->SetString("Gold.Amount", "340");
        store->SetString("Skin.Selected", "\"Taxi\"");
    }
    // One flipped bit in a key and one in a value: pages still well formed.
    Tamper(file(), "UPDATE kv SET key = 'saveData.LasuReachedLevel' WHERE key = 'saveData.LastReachedLevel';"
                   "UPDATE kv SET value = '348' WHERE key = 'Gold.Amount'");
    // The t of "Last" became u (0x74 to 0x75) and the 0 of 340 became 8 (0x30 to 0x38). To SQLite
    // both rows are valid, so only a check of the entries themselves can find them.
    log.Clear();
    auto store = SqliteKeyValueStore::Open(data.path());
    ASSERT_TRUE(store);
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_NE(log.Warnings()[0].find("kv_corrupt"), std::string::npos) << log.Warnings()[0];
    EXPECT_FALSE(store->HasKey("saveData.LasuReachedLevel"));
    // A damaged entry reads as missing; 348 is never handed out as if it were the real amount.
    EXPECT_FALSE(store->HasKey("Gold.Amount"));
    EXPECT_EQ(store->GetString("Skin.Selected"), "\"Taxi\"") << "whole entries read as before";
    store.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* kept = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM kv_corrupt ORDER BY key", -1, &kept, nullptr), SQLITE_OK);
    std::vector<std::string> rows;
    // The text pointers are valid only until the next step, so each row is copied into a string at
    // once.
    while (sqlite3_step(kept) == SQLITE_ROW)
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(kept, 0))) + "=" +
                       reinterpret_cast<const char*>(sqlite3_column_text(kept, 1)));
    sqlite3_finalize(kept);
    sqlite3_close(db);
    EXPECT_EQ(rows, (std::vector<std::string>{"Gold.Amount=348", "saveData.LasuReachedLevel=12"}));

    log.Clear();
    // The first open took the bad rows out of kv, so this one finds nothing to warn about.
    ASSERT_TRUE(SqliteKeyValueStore::Open(data.path()));
    EXPECT_TRUE(log.Warnings().empty()) << "reported once, when found";
}

TEST_F(KeyValueStoreTest, AStoreFromBeforeEntryChecksOpensWithItsValuesAndIsCheckedFromThen) {
    // Builds a save by hand with only keys and values, and so nothing to check an entry against.
    Tamper(file(), "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
                   "INSERT INTO kv VALUES ('saveData.LastReachedLevel', '7')");
    {
        auto store = SqliteKeyValueStore::Open(data.path());
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString("saveData.LastReachedLevel"), "7");
        EXPECT_TRUE(log.Warnings().empty());
    }
    // A valid row with a changed value: it can be noticed only if the first open gave the entry
    // its check.
    Tamper(file(), "UPDATE kv SET value = '70'");
    auto store = SqliteKeyValueStore::Open(data.path());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("saveData.LastReachedLevel")) << "given its check at the first open";
}

TEST_F(KeyValueStoreTest, LinksInTheDataFolderAreRefusedAndWhatTheyNameLeftAlone) {
    const fs::path elsewhere = data.path() / "elsewhere.txt";
    // SQLite takes an empty file as a new database, so a store that followed the link would fill
    // this one.
    WriteAll(elsewhere, "");
    fs::create_symlink(elsewhere, file());
    EXPECT_EQ(SqliteKeyValueStore::Open(data.path()), nullptr);
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors().front().find("symbolic link"), std::string::npos) << log.Errors().front();
    EXPECT_EQ(ReadAll(elsewhere), "") << "not made into a database";

    log.Clear();
    const fs::path logFile = data.path() / "crashroads.log";
    fs::create_symlink(elsewhere, logFile);
    // The log file keeps to the same rule. A line is logged after the refusal to show that nothing
    // goes through the link.
    EXPECT_FALSE(Log::OpenFile(logFile));
    Log::Info("a line for the log");
    Log::OpenFile({});
    EXPECT_EQ(ReadAll(elsewhere), "");
}

TEST_F(KeyValueStoreTest, FileBackendsWriteTheSaveIntoTheDataFolder) {
    Services::UseFileBackends(data.path());
    EXPECT_TRUE(Services::store().SetString("saveData.LastReachedLevel", "4"));
    Services::SetStore(nullptr);  // closes the file
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_FALSE(Services::store().HasKey("saveData.LastReachedLevel")) << "back on the in-memory default";
    // Opened straight from the folder, not through Services, so the value must be in the file.
    EXPECT_EQ(SqliteKeyValueStore::Open(data.path())->GetString("saveData.LastReachedLevel"), "4");
}

/// Limits the files this (child) process may write to `bytes`, as a full disk would:
/// growing a file past it fails (EFBIG) instead of raising SIGXFSZ.
void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays unlimited, so the same process can raise
    // the limit again, as the full-disk test does.
    const rlimit limit{bytes, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Root writes through file modes, so an unwritable disk is made by a file-size limit.
TEST_F(KeyValueStoreTest, AReadableSaveThatCannotBeWrittenOpensReadOnlyWithItsProgress) {
    ASSERT_TRUE(SqliteKeyValueStore::Open(data.path())->SetString("saveData.LastReachedLevel", "6"));
    const int code = RunInChild([&] {
        // Set before the open, so the store meets the unwritable disk while opening. Reading is
        // not limited.
        LimitFileSize(0);
        auto store = SqliteKeyValueStore::Open(data.path());
        if (!store) return 1;
        if (store->GetString("saveData.LastReachedLevel") != "6" || !store->HasKey("saveData.LastReachedLevel")) return 2;
        // Saves() tells the caller up front that nothing will be kept, and both kinds of write
        // report failure.
        if (store->Saves() || store->SetString("saveData.LastReachedLevel", "7") || store->DeleteKey("x")) return 3;
        const auto errors = log.Errors();
        if (errors.size() != 1 || errors[0].find("opened it read-only") == std::string::npos) return 4;
        return 0;
    });
    EXPECT_EQ(code, 0);
    // The refused "7" left no trace: the parent, which has no limit, still reads 6.
    EXPECT_EQ(SqliteKeyValueStore::Open(data.path())->GetString("saveData.LastReachedLevel"), "6");
    EXPECT_EQ(OnlyAside(data.path()), fs::path()) << "a good save is never moved aside";
}

TEST_F(KeyValueStoreTest, AFullDiskFailsEveryWriteWithOneLineUntilAWriteSucceeds) {
    const int code = RunInChild([&] {
        auto store = SqliteKeyValueStore::Open(data.path());
        if (!store || !store->SetString("a", "1")) return 1;
        // The store is open, so its journal exists. Limiting files to the journal's present size
        // makes any growth fail while what is written stays readable.
        LimitFileSize(static_cast<rlim_t>(fs::file_size(data.path() / "save.db-wal")));
        log.Clear();
        // 5000 characters need more journal than the limit allows, so each of the 20 tries must
        // fail, yet together they log one error.
        for (int i = 0; i < 20; ++i)
            if (store->SetString("a", std::string(5000, 'x'))) return 2;
        if (log.Errors().size() != 1) return 3;
        LimitFileSize(RLIM_INFINITY);
        // After the limit is lifted the same open store writes again; no reopening is needed, and
        // the success adds no error.
        if (!store->SetString("a", "2") || store->GetString("a") != "2") return 4;
        return log.Errors().size() == 1 ? 0 : 5;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
