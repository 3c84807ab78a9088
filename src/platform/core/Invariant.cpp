/*
 * Reports a failed check on stderr, then aborts; the flush comes first because abort may not
 * flush.
 */
#include "platform/core/Invariant.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void InvariantBroken(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "invariant broken: %s (%s) at %s:%d\n", what, condition, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
