/*
 * Puts a simulated write cache between SQLite and the default file system. Changes to named files
 * are queued per path, shown to later reads and size queries, and replayed on the real file by a
 * sync. The static callbacks recover their object through pAppData or the file's owner pointer.
 * Writes, truncations, syncs and deletes first ask one shared power switch, which can fail them
 * before they change anything. The queue belongs to the path rather than the handle, so handles on
 * one file see the same contents, and pending changes outlive a close until they are synced,
 * deleted or restored.
 */
#include "support/PowerCutVfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace testing_support {

// The handle SQLite allocates for us, with the real file system's handle placed directly behind it
// in the same block. The base must stay the first member, because SQLite passes a sqlite3_file
// pointer that the callbacks cast back to File.
struct PowerCutVfs::File {
    sqlite3_file base;
    PowerCutVfs* owner;
    std::string* path;  // null for a nameless temporary file, which passes straight through
    sqlite3_file* real;
};

namespace {

constexpr const char* kName = "powercut";

PowerCutVfs* OwnerOf(sqlite3_vfs* vfs) { return static_cast<PowerCutVfs*>(vfs->pAppData); }

// Through the real file system's own handle, so its locks stay as they are.
int Apply(sqlite3_file* real, const std::string& bytes, std::int64_t offset) {
    return real->pMethods->xWrite(real, bytes.data(), static_cast<int>(bytes.size()), offset);
}

}  // namespace

PowerCutVfs::PowerCutVfs() {
    real = sqlite3_vfs_find(nullptr);
    if (!real) throw std::runtime_error("no default SQLite file system");
    // Starting from a copy keeps the callbacks that are not replaced below, such as path
    // resolution, working as in the real file system.
    vfs = *real;
    // SQLite allocates this many bytes per open file, so it has to cover our struct and the real
    // handle that Open places after it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.zName = kName;
    // SQLite keeps this address and those of vfs and methods, so the object must stay where it is
    // while registered.
    vfs.pAppData = this;
    vfs.pNext = nullptr;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    // The rest (names, randomness, time, system calls) are the real file system's, whose
    // own pAppData they never read through ours.
    methods.iVersion = 2;  // no memory-mapped reads: they would bypass the unsynced changes
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    // Lock calls do not ask for power and are not counted, so a connection can still release its
    // locks while it is being closed after a cut.
    methods.xLock = [](sqlite3_file* f, int lock) {
        auto* r = reinterpret_cast<File*>(f)->real;
        return r->pMethods->xLock(r, lock);
    };
    methods.xUnlock = [](sqlite3_file* f, int lock) {
        auto* r = reinterpret_cast<File*>(f)->real;
        return r->pMethods->xUnlock(r, lock);
    };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        auto* r = reinterpret_cast<File*>(f)->real;
        return r->pMethods->xCheckReservedLock(r, out);
    };
    methods.xFileControl = FileControl;
    methods.xSectorSize = [](sqlite3_file* f) {
        auto* r = reinterpret_cast<File*>(f)->real;
        return r->pMethods->xSectorSize(r);
    };
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    // The shared-memory calls go straight to the real file system. They bypass the queue and do
    // not advance the countdown.
    methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        auto* r = reinterpret_cast<File*>(f)->real;
        return r->pMethods->xShmMap(r, region, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        auto* r = reinterpret_cast<File*>(f)->real;
        return r->pMethods->xShmLock(r, offset, n, flags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) {
        auto* r = reinterpret_cast<File*>(f)->real;
        r->pMethods->xShmBarrier(r);
    };
    methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        auto* r = reinterpret_cast<File*>(f)->real;
        return r->pMethods->xShmUnmap(r, deleteFlag);
    };
    // The 1 makes this the default, so connections opened without naming a file system come
    // through here.
    if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK)
        throw std::runtime_error("cannot register the power-cut file system");
}

// Connections must be closed first, since their handles point into this object. Registering the
// real file system again with 1 makes it the default once more.
PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(real, 1);
}

// Values below 1 become 1, because a countdown of 0 means that no cut is planned.
void PowerCutVfs::CutAt(std::int64_t n) { countdown = std::max<std::int64_t>(n, 1); }

// Asked once per counted operation, before it has any effect. After CutAt(3) the countdown goes 3,
// 2, 1 while two operations pass; the third brings it to 0, sets the cut and fails. From then on
// the first test refuses everything without counting.
bool PowerCutVfs::Powered() {
    if (cut) return false;
    if (countdown > 0 && --countdown == 0) {
        cut = true;
        return false;
    }
    return true;
}

// Finds or starts the queue of a named file; the path must not be null. A new queue takes its size
// from the real file, which is correct because nothing is pending yet. Afterwards the size is kept
// up to date by Write and Truncate alone.
PowerCutVfs::Unsynced& PowerCutVfs::UnsyncedOf(File& file) {
    auto [it, added] = unsynced.try_emplace(*file.path);
    if (added) {
        sqlite3_int64 size = 0;
        file.real->pMethods->xFileSize(file.real, &size);
        it->second.size = size;
    }
    return it->second;
}

// Without someReachedDisk the real files need no undoing, since queued changes never touched them;
// clearing the queue is the whole loss. Connections must be closed because this opens and closes
// the files directly, and on POSIX systems closing any descriptor of a file drops the process's
// locks on it.
void PowerCutVfs::Restore(std::mt19937& random, bool someReachedDisk) {
    if (cut) ++cutCount;
    for (auto& [path, changes] : unsynced) {
        if (!someReachedDisk) continue;
        // There is no O_CREAT, so a file that no longer exists is skipped instead of being brought
        // back.
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0) continue;
        for (const Change& change : changes.changes) {
            // An odd number loses the change, an even one lets it land. With writes queued at 0
            // and 4096, drawing odd then even leaves old bytes at 0 and new ones at 4096, a state
            // a plain sync would not produce.
            if (random() % 2) continue;
            if (change.truncate) {
                [[maybe_unused]] int rc = ::ftruncate(fd, change.offset);
            } else {
                [[maybe_unused]] ssize_t n = ::pwrite(fd, change.bytes.data(), change.bytes.size(), change.offset);
            }
        }
        ::close(fd);
    }
    unsynced.clear();
    // The shared-memory index lives in memory: it does not outlast the power.
    for (const std::string& database : databases) ::unlink((database + "-shm").c_str());
    cut = false;
    countdown = 0;
}

int PowerCutVfs::Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    PowerCutVfs* self = OwnerOf(vfs);
    auto* shim = reinterpret_cast<File*>(file);
    // Null methods tell SQLite that there is nothing to close if the open fails, so they are
    // filled in only at the very end.
    shim->base.pMethods = nullptr;
    shim->owner = self;
    shim->path = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    if (self->cut) return SQLITE_IOERR;
    const int rc = self->real->xOpen(self->real, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite will not call Close for a failed open, so a real handle that was left open has to
        // be closed here.
        if (shim->real->pMethods) shim->real->pMethods->xClose(shim->real);
        return rc;
    }
    if (name) {
        shim->path = new std::string(name);
        if (flags & SQLITE_OPEN_MAIN_DB) self->databases.insert(name);
    }
    shim->base.pMethods = &self->methods;
    return SQLITE_OK;
}

int PowerCutVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    PowerCutVfs* self = OwnerOf(vfs);
    if (!self->Powered()) return SQLITE_IOERR_DELETE;
    // Pending changes go with the file; otherwise a new file at the same path would appear to
    // contain them.
    self->unsynced.erase(name);
    return self->real->xDelete(self->real, name, syncDir);
}

int PowerCutVfs::Access(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    PowerCutVfs* self = OwnerOf(vfs);
    // Looking is refused once the power is off but is not counted, so CutAt numbers depend only on
    // operations that change or sync something. Read and FileSize follow the same rule.
    if (self->cut) return SQLITE_IOERR_ACCESS;
    return self->real->xAccess(self->real, name, flags, result);
}

int PowerCutVfs::Close(sqlite3_file* file) {
    auto* shim = reinterpret_cast<File*>(file);
    // What is unsynced stays unsynced: closing a file writes nothing to the disk.
    const int rc = shim->real->pMethods->xClose(shim->real);
    delete shim->path;
    shim->path = nullptr;
    return rc;
}

int PowerCutVfs::Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    auto* shim = reinterpret_cast<File*>(file);
    PowerCutVfs* self = shim->owner;
    if (self->cut) return SQLITE_IOERR_READ;
    const auto it = shim->path ? self->unsynced.find(*shim->path) : self->unsynced.end();
    if (it == self->unsynced.end()) return shim->real->pMethods->xRead(shim->real, buffer, amount, offset);
    // The disk's bytes (zeros past its end), then every unsynced change in order over them.
    auto* out = static_cast<char*>(buffer);
    int rc = shim->real->pMethods->xRead(shim->real, buffer, amount, offset);
    // A short read is no failure yet: queued writes may have made the file longer than it is on
    // disk. The final result is decided from the queued size below.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    const std::int64_t end = offset + amount;
    for (const Change& change : it->second.changes) {
        if (change.truncate) {
            // A truncation blanks what lies behind it, so old bytes do not reappear if a later
            // write grows the file again. Reading 10 bytes at 20 after a truncation to 24 clears
            // buffer positions 4 to 9.
            if (change.offset < end) {
                const std::int64_t from = std::max<std::int64_t>(change.offset, offset);
                std::memset(out + (from - offset), 0, static_cast<std::size_t>(end - from));
            }
            continue;
        }
        const std::int64_t from = std::max<std::int64_t>(change.offset, offset);
        const std::int64_t to =
            std::min<std::int64_t>(change.offset + static_cast<std::int64_t>(change.bytes.size()), end);
        // Copies just the overlap of the write and the request. For a read of 20 to 30 and a write
        // of 8 bytes at 16, from is 20 and to is 24, so four bytes are copied, starting at the
        // write's fifth.
        if (from < to)
            std::memcpy(out + (from - offset), change.bytes.data() + (from - change.offset),
                        static_cast<std::size_t>(to - from));
    }
    // With a size of 25 and a read of 20 to 30, the last five bytes are zeroed and the read is
    // reported short, as SQLite expects at the end of a file.
    if (end > it->second.size) {
        const std::int64_t from = std::max<std::int64_t>(it->second.size, offset);
        std::memset(out + (from - offset), 0, static_cast<std::size_t>(end - from));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int PowerCutVfs::Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    auto* shim = reinterpret_cast<File*>(file);
    PowerCutVfs* self = shim->owner;
    if (!self->Powered()) return SQLITE_IOERR_WRITE;
    // Temporary files without a name have no path to queue under and cannot be reopened after a
    // cut, so they are written directly, though they still count as operations.
    if (!shim->path) return shim->real->pMethods->xWrite(shim->real, buffer, amount, offset);
    Unsynced& changes = self->UnsyncedOf(*shim);
    changes.changes.push_back(
        {false, offset, std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(amount))});
    // Overwriting inside the file leaves its size alone; only a write reaching past the end raises
    // it.
    changes.size = std::max<std::int64_t>(changes.size, offset + amount);
    return SQLITE_OK;
}

int PowerCutVfs::Truncate(sqlite3_file* file, sqlite3_int64 size) {
    auto* shim = reinterpret_cast<File*>(file);
    PowerCutVfs* self = shim->owner;
    if (!self->Powered()) return SQLITE_IOERR_TRUNCATE;
    if (!shim->path) return shim->real->pMethods->xTruncate(shim->real, size);
    Unsynced& changes = self->UnsyncedOf(*shim);
    changes.changes.push_back({true, size, {}});
    changes.size = size;
    return SQLITE_OK;
}

int PowerCutVfs::Sync(sqlite3_file* file, int flags) {
    auto* shim = reinterpret_cast<File*>(file);
    PowerCutVfs* self = shim->owner;
    if (!self->Powered()) return SQLITE_IOERR_FSYNC;
    // Counts each sync that had power, even when nothing was pending.
    ++self->syncCount;
    const auto it = shim->path ? self->unsynced.find(*shim->path) : self->unsynced.end();
    if (it == self->unsynced.end()) return SQLITE_OK;
    // On the disk now. The real file system's page cache stands for the platter: the
    // test never loses it, so it is not synced itself.
    (void)flags;
    // Oldest first, because later changes may overwrite or cut off earlier ones.
    for (const Change& change : it->second.changes) {
        const int rc = change.truncate ? shim->real->pMethods->xTruncate(shim->real, change.offset)
                                       : Apply(shim->real, change.bytes, change.offset);
        if (rc != SQLITE_OK) return rc;
    }
    // Dropped only after every change has been applied. If one fails, the queue stays whole and
    // reads still show the full contents.
    self->unsynced.erase(it);
    return SQLITE_OK;
}

int PowerCutVfs::FileSize(sqlite3_file* file, sqlite3_int64* size) {
    auto* shim = reinterpret_cast<File*>(file);
    PowerCutVfs* self = shim->owner;
    if (self->cut) return SQLITE_IOERR_FSTAT;
    const auto it = shim->path ? self->unsynced.find(*shim->path) : self->unsynced.end();
    if (it == self->unsynced.end()) return shim->real->pMethods->xFileSize(shim->real, size);
    *size = it->second.size;
    return SQLITE_OK;
}

int PowerCutVfs::FileControl(sqlite3_file* file, int op, void* argument) {
    auto* shim = reinterpret_cast<File*>(file);
    // Growing a file ahead of its writes would go straight to the disk, past the cache.
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_OK;
    return shim->real->pMethods->xFileControl(shim->real, op, argument);
}

// The one flag let through says that a write does not disturb neighbouring bytes, which holds here
// because a queued change touches just its own range.
int PowerCutVfs::DeviceCharacteristics(sqlite3_file* file) {
    auto* shim = reinterpret_cast<File*>(file);
    // Nothing about order or atomic writes is promised: SQLite must sync to be safe.
    return shim->real->pMethods->xDeviceCharacteristics(shim->real) & SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

}  // namespace testing_support
