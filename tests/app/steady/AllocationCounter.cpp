/*
 * Replaces the program's global operator new and delete with versions over malloc and free, so
 * that allocations made through them can be counted. Each request passes through one noting step,
 * which raises a running total and, while watching is on, stores a backtrace in a fixed table
 * until it is full. The reading side later resolves the stored addresses to symbol names, either
 * to count the stacks that touch given functions or to print the others. A caller measures by
 * forgetting old stacks, taking the count, turning watching on, and turning it off again before
 * reading.
 */
#include "AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sstream>

namespace {

struct Stack {
    std::array<void*, testing_support::AllocationCounter::kStackDepth> frames{};
    int depth = 0;
    std::size_t size = 0;
};

std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> watching{false};
// Fixed storage: recording a stack must not allocate itself.
std::array<Stack, testing_support::AllocationCounter::kKeptStacks> stacks;
std::size_t stacksKept = 0;
// Kept per thread, so a thread taking its backtrace does not stop another thread's allocations
// from being considered.
thread_local bool recording = false;

void Note(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // The total is already raised by now, so an allocation that finds the table full, or that
    // comes from within backtrace, still counts and only its stack is dropped.
    if (!watching.load(std::memory_order_relaxed) || recording || stacksKept >= stacks.size()) return;
    recording = true;  // backtrace may allocate on its first call
    Stack& stack = stacks[stacksKept++];
    stack.depth = backtrace(stack.frames.data(), static_cast<int>(stack.frames.size()));
    stack.size = size;
    recording = false;
}

// Names from dladdr are mangled, so the fragments must be too. Frames without a symbol are passed
// over, and a null list matches nothing, which lets DescribeStacks show every stack by default.
bool Through(const Stack& stack, const char* const* fragments) {
    if (!fragments) return false;
    for (int f = 1; f < stack.depth; ++f) {
        Dl_info info{};
        if (!dladdr(stack.frames[static_cast<std::size_t>(f)], &info) || !info.dli_sname) continue;
        for (const char* const* name = fragments; *name; ++name)
            if (std::strstr(info.dli_sname, *name)) return true;
    }
    return false;
}

void* Allocate(std::size_t size) {
    Note(size);
    // malloc may return null for zero bytes, which would look like a failure here, while operator
    // new must give a real pointer; hence at least one byte.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Note(size);
    void* memory = nullptr;
    // posix_memalign refuses alignments smaller than a pointer, so a request for 4 becomes 8 where
    // pointers have 8 bytes.
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    if (posix_memalign(&memory, align, size ? size : 1) == 0) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Allocate reports failure by throwing, and an exception leaving a noexcept function would end the
// program, so it is turned into null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// Memory from malloc and from posix_memalign is released alike by free, so all forms of delete can
// ignore size and alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace testing_support {

std::uint64_t AllocationCounter::Count() { return allocations.load(std::memory_order_relaxed); }

void AllocationCounter::Watch(bool on) { watching.store(on, std::memory_order_relaxed); }

void AllocationCounter::ForgetStacks() { stacksKept = 0; }

std::size_t AllocationCounter::KeptThrough(const char* const* fragments) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < stacksKept; ++i) n += Through(stacks[i], fragments) ? 1 : 0;
    return n;
}

std::string AllocationCounter::DescribeStacks(const char* const* fragments, std::size_t limit) {
    std::ostringstream text;
    std::size_t described = 0;
    // Only printed stacks use up the limit: with a limit of 4 and ten matching stacks first,
    // printing starts at the eleventh.
    for (std::size_t i = 0; i < stacksKept && described < limit; ++i) {
        const Stack& stack = stacks[i];
        if (Through(stack, fragments)) continue;
        ++described;
        text << "allocation of " << stack.size << " bytes:\n";
        // Frame 0 is the counter itself.
        for (int f = 1; f < stack.depth; ++f) {
            Dl_info info{};
            const char* name = nullptr;
            char* demangled = nullptr;
            if (dladdr(stack.frames[static_cast<std::size_t>(f)], &info) && info.dli_sname) {
                int status = 0;
                // The demangled name is a malloc buffer that name may point into, so it is freed
                // only after the line is written. Names that cannot be demangled, such as those of
                // C functions, are printed as they are.
                demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
                name = status == 0 && demangled ? demangled : info.dli_sname;
            }
            text << "  " << (name ? name : "?") << " [" << stack.frames[static_cast<std::size_t>(f)] << "]\n";
            std::free(demangled);
        }
    }
    return text.str();
}

}  // namespace testing_support
