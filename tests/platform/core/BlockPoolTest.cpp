#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/BlockPool.h"

using platform::BlockPool;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // every block goes to the heap and back, so a use after free is caught
#else
constexpr bool kPooled = true;
#endif

TEST(BlockPool, AFreedBlockServesItsOwnSizeClassOnly) {
    // Sizes no other user of the pool asks for, so the lists start empty here.
    void* small = BlockPool::Allocate(1000);
    std::memset(small, 0xab, 1000);
    BlockPool::Free(small, 1000);
    void* larger = BlockPool::Allocate(1017);  // the next 16-byte class: must not get the 1000-byte block
    std::memset(larger, 0xcd, 1017);
    if (kPooled) {
        EXPECT_NE(larger, small);
    }
    void* again = BlockPool::Allocate(1008);  // the same class as 1000
    if (kPooled) {
        EXPECT_EQ(again, small);
    }
    BlockPool::Free(again, 1008);
    BlockPool::Free(larger, 1017);
}

TEST(BlockPool, ReservedBlocksAreHandedOutOnceEachAndLineAlignedOnesStayAligned) {
    BlockPool::Reserve(1500, 8);
    std::set<void*> seen;
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        void* block = BlockPool::Allocate(1500);
        std::memset(block, i, 1500);
        EXPECT_TRUE(seen.insert(block).second) << "block " << i << " was handed out twice";
        blocks.push_back(block);
    }
    for (void* block : blocks) BlockPool::Free(block, 1500);

    std::vector<void*> lines;
    for (std::size_t bytes : {200u, 320u, 320u, 4000u}) {
        void* block = BlockPool::AllocateLineAligned(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % BlockPool::kLineAlignment, 0u) << bytes << " bytes";
        std::memset(block, 0, bytes);
        lines.push_back(block);
    }
    BlockPool::FreeLineAligned(lines[0], 200);
    BlockPool::FreeLineAligned(lines[1], 320);
    BlockPool::FreeLineAligned(lines[2], 320);
    BlockPool::FreeLineAligned(lines[3], 4000);
    void* reused = BlockPool::AllocateLineAligned(320);
    if (kPooled) {
        EXPECT_TRUE(reused == lines[1] || reused == lines[2]);
    }
    BlockPool::FreeLineAligned(reused, 320);
}

}  // namespace
