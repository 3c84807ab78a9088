#pragma once

#include <cstddef>
#include <new>

namespace platform {

/// Memory for small objects that come and go every few frames (tweens, routine
/// frames): blocks freed here are kept in free lists by size, 16-byte steps up to
/// kLargest bytes, and handed out again, so once a game has reached its usual number
/// of them, making one allocates nothing. Larger blocks go straight to the heap.
/// Blocks are never given back; the lists hold at most what was once in use at once.
/// Main thread only, like everything the frame loop runs.
class BlockPool {
public:
    static constexpr std::size_t kLargest = 2048;

    static void* Allocate(std::size_t bytes);
    /// `bytes` as given to Allocate.
    static void Free(void* block, std::size_t bytes) noexcept;
    /// Makes blocks of `bytes` until `count` of that size exist (in use or free), so
    /// that `count` may be in use at once without asking the heap. For callers that
    /// know ahead, at a moment when allocating is fine, how many they will need.
    static void Reserve(std::size_t bytes, std::size_t count);

    /// The same for objects aligned to a cache line (kLineAlignment), kept apart.
    static constexpr std::size_t kLineAlignment = 64;
    static void* AllocateLineAligned(std::size_t bytes);
    static void FreeLineAligned(void* block, std::size_t bytes) noexcept;
};

/// An allocator over BlockPool, for std::allocate_shared. With `measured` set it also
/// notes the size of the last block it asked for there (how big a shared object's
/// block is, control block included, is the library's business).
template <class T>
struct PooledAllocator {
    using value_type = T;
    std::size_t* measured = nullptr;

    PooledAllocator() = default;
    explicit PooledAllocator(std::size_t* measure) : measured(measure) {}
    template <class U>
    PooledAllocator(const PooledAllocator<U>& other) : measured(other.measured) {}
    T* allocate(std::size_t n) {
        if (measured) *measured = n * sizeof(T);
        return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* block, std::size_t n) noexcept { BlockPool::Free(block, n * sizeof(T)); }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const {
        return true;
    }
};

}  // namespace platform
