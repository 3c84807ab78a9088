#pragma once

#include <csignal>

#include <sys/resource.h>

namespace testing_support {

/// A full disk, as far as this process and the children it starts can tell: while it
/// lives no regular file may grow past `bytes` (writes beyond fail with EFBIG instead
/// of raising SIGXFSZ, which is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old{};
    void (*previous)(int) = SIG_DFL;
};

}  // namespace testing_support
