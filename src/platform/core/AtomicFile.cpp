/*
 * Replaces a file by writing the new bytes to a temporary in the same folder and renaming that
 * over the target. The target is settled first: a symbolic link is resolved, and an existing path
 * that is no regular file goes to WriteInPlace, which renames nothing. Both ways send their bytes
 * through WriteAll, which leaves the cause of a failure in errno for Failure to put into words.
 */
#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so EIO gives the caller a cause to report.
            if (n == 0) errno = EIO;
            return false;
        }
        // One write may take less than it was offered: with 10 bytes left and 4 taken, the next
        // round offers the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string Failure(const std::filesystem::path& path, const char* what, int code) {
    return "cannot write '" + path.string() + "': " + what + ": " + std::strerror(code);
}

/// Writes into an existing file that is not a regular one, as it is.
bool WriteInPlace(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Failure(path, "open", errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    int code = errno;
    if (!ok) error = Failure(path, "write", code);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Failure(path, "close", errno);
    }
    return ok;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& requested, std::string_view bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::path path = requested;
    if (std::filesystem::is_symlink(path, ec)) {
        // A rename would replace the link itself; weakly_canonical also accepts a target that does
        // not exist yet.
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
        if (!ec) path = target;
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return WriteInPlace(path, bytes, error);

    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Failure(path, "create a temporary", errno);
        return false;
    }
    // Null until a step fails, then the name of the first failure. The errno is copied at once
    // because the close and unlink below may change it.
    const char* step = nullptr;
    int code = 0;
    if (!WriteAll(fd, bytes)) {
        step = "write", code = errno;
    } else if (::fsync(fd) != 0) {
        step = "sync", code = errno;
    }
    // Keep the old file's permissions (a script stays executable, a private file private).
    if (!step && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) step = "keep its permissions", code = errno;
    if (::close(fd) != 0 && !step) step = "close", code = errno;
    // Comes after sync and close, so a failure in either leaves the old file untouched.
    if (!step && ::rename(temporary.c_str(), path.c_str()) != 0) step = "rename", code = errno;
    if (step) {
        ::unlink(temporary.c_str());
        error = Failure(path, step, code);
        return false;
    }
    // The rename itself is made lasting by syncing the folder; where that cannot be
    // done (some file systems refuse), the file is still whole, old or new.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
