#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Writes a whole file so that it is either the old one or the new one, never a
/// part: the bytes go to a temporary beside it, are synced, and the temporary is
/// renamed over the file. A failed write (a full disk, no permission) leaves the old
/// file as it was and no temporary behind. A path that is no regular file (a device
/// such as /dev/stdout, a pipe) is written in place, its errors reported alike; a
/// symbolic link is followed, so the file it names is replaced, not the link.
class AtomicFile {
public:
    /// False with `error` saying what failed, naming the file.
    static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);
};

}  // namespace platform
