#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

/// Counts every call of the global operator new in this test program (the program
/// replaces it), and while `Watch` is on keeps the call stacks of the first few, so a
/// failing test can say where an allocation came from.
class AllocationCounter {
public:
    static constexpr std::size_t kKeptStacks = 64;
    static constexpr std::size_t kStackDepth = 16;

    /// Calls of operator new since the program started.
    static std::uint64_t Count();
    /// Starts or stops keeping the stacks of allocations (the first kKeptStacks since
    /// the stacks were last forgotten).
    static void Watch(bool on);
    /// Forgets the stacks kept so far.
    static void ForgetStacks();
    /// How many of the kept stacks pass through a function whose mangled name contains
    /// one of `fragments` (a null-terminated list).
    static std::size_t KeptThrough(const char* const* fragments);
    /// The kept stacks that pass through none of `fragments` (null: all), one function
    /// a line, demangled where the program exports names; at most `limit` of them.
    static std::string DescribeStacks(const char* const* fragments = nullptr, std::size_t limit = 4);
};

}  // namespace testing_support
