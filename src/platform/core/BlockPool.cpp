#include "platform/core/BlockPool.h"

#include <array>

#include "platform/core/Invariant.h"

namespace platform {

namespace {

constexpr std::size_t kStep = 16;

// A free block holds the link to the next one of its size.
struct FreeBlock {
    FreeBlock* next;
};

// Indexed by size class, 1 to 128; the extra entry makes 128 valid and leaves 0 unused.
std::array<FreeBlock*, BlockPool::kLargest / kStep + 1> freeLists{};
std::array<FreeBlock*, BlockPool::kLargest / kStep + 1> lineAlignedLists{};
// Blocks made per size, in use or free.
std::array<std::size_t, BlockPool::kLargest / kStep + 1> madeCounts{};

// Rounds up: 16 bytes give class 1, 17 give class 2 and 2048 give class 128.
std::size_t SizeClass(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }

// Under AddressSanitizer every block goes to the heap and back, so that a use after
// free is still caught rather than hidden by a block kept here.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (!kPooled || bytes > kLargest) return ::operator new(bytes);
    const std::size_t size = SizeClass(bytes);
    if (FreeBlock* block = freeLists[size]) {
        freeLists[size] = block->next;
        return block;
    }
    // Counts new blocks only, not reuse, so Reserve can compare against the total in existence.
    ++madeCounts[size];
    return ::operator new(size * kStep);
}

void BlockPool::Reserve(std::size_t bytes, std::size_t count) {
    if (bytes == 0) bytes = 1;
    if (!kPooled || bytes > kLargest) return;
    const std::size_t size = SizeClass(bytes);
    // With three 48-byte blocks made, Reserve(40, 5) adds two, even if all three are in use.
    while (madeCounts[size] < count) {
        ++madeCounts[size];
        auto* block = static_cast<FreeBlock*>(::operator new(size * kStep));
        block->next = freeLists[size];
        freeLists[size] = block;
    }
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (!kPooled || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = SizeClass(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    CRASHROADS_INVARIANT(freed != freeLists[size], "a block given back to the pool twice");
    freed->next = freeLists[size];
    freeLists[size] = freed;
}

void* BlockPool::AllocateLineAligned(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    constexpr auto alignment = std::align_val_t(kLineAlignment);
    if (!kPooled || bytes > kLargest) return ::operator new(bytes, alignment);
    const std::size_t size = SizeClass(bytes);
    if (FreeBlock* block = lineAlignedLists[size]) {
        lineAlignedLists[size] = block->next;
        return block;
    }
    // A run of blocks at once, handed out in address order: the nodes of one car made
    // one after another lie side by side, and a frame walks them without jumping about.
    constexpr std::size_t kRun = 16;
    const std::size_t blockBytes = (size * kStep + kLineAlignment - 1) / kLineAlignment * kLineAlignment;
    auto* run = static_cast<unsigned char*>(::operator new(blockBytes * kRun, alignment));
    for (std::size_t k = kRun - 1; k > 0; --k) {
        auto* spare = reinterpret_cast<FreeBlock*>(run + k * blockBytes);
        spare->next = lineAlignedLists[size];
        lineAlignedLists[size] = spare;
    }
    return run;
}

void BlockPool::FreeLineAligned(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    constexpr auto alignment = std::align_val_t(kLineAlignment);
    if (!kPooled || bytes > kLargest) {
        ::operator delete(block, alignment);
        return;
    }
    const std::size_t size = SizeClass(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    CRASHROADS_INVARIANT(freed != lineAlignedLists[size], "a block given back to the pool twice");
    freed->next = lineAlignedLists[size];
    lineAlignedLists[size] = freed;
}

}  // namespace platform
