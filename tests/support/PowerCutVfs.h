#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

/// A SQLite file system over the default one, registered as the default while it
/// lives, that behaves as a disk with a write cache: writes, truncations and file
/// growth stay in memory (and are read back from there) until the file is synced,
/// as with a real disk, where a sync is the only promise that data survives a power
/// cut. The power can be cut at the n-th write, truncation, sync or delete: that
/// operation and every later one fails, as on a machine that has gone dark. When the
/// power comes back, the unsynced changes are lost (or, if asked, a random part of
/// them reached the disk anyway, in any order) and the shared-memory index is gone.
///
/// Creating and deleting files count as done at once; SQLite syncs before it relies
/// on either.
class PowerCutVfs {
public:
    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    /// The power goes off at the `n`-th operation from now (1: the next one).
    void CutAt(std::int64_t n);
    /// The power goes off now.
    void Cut() { cut = true; }
    bool IsCut() const { return cut; }
    /// The power comes back. Unsynced changes are dropped; with `someReachedDisk`, each
    /// one is written or dropped by a coin from `random` instead. Call with every
    /// connection through this file system closed.
    void Restore(std::mt19937& random, bool someReachedDisk);

    std::int64_t syncs() const { return syncCount; }
    std::int64_t cuts() const { return cutCount; }

private:
    struct Change {
        bool truncate = false;
        std::int64_t offset = 0;  // a truncation's new size
        std::string bytes;
    };
    /// A file's changes since its last sync, oldest first, and the size they give it.
    struct Unsynced {
        std::vector<Change> changes;
        std::int64_t size = 0;
    };
    struct File;

    /// Counts an operation; false (the power is off) when it is the one the cut falls on, or later.
    bool Powered();
    Unsynced& UnsyncedOf(File& file);

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result);
    static int Close(sqlite3_file* file);
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset);
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset);
    static int Truncate(sqlite3_file* file, sqlite3_int64 size);
    static int Sync(sqlite3_file* file, int flags);
    static int FileSize(sqlite3_file* file, sqlite3_int64* size);
    static int FileControl(sqlite3_file* file, int op, void* argument);
    static int DeviceCharacteristics(sqlite3_file* file);

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    std::map<std::string, Unsynced> unsynced;  // by path
    std::set<std::string> databases;           // main database files opened, for their -shm
    std::int64_t countdown = 0;                // operations left before the cut; 0: none set
    bool cut = false;
    std::int64_t syncCount = 0, cutCount = 0;
};

}  // namespace testing_support
