#include "foundation/containers/Pool.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace Tarv {
namespace {

TEST(Pool, FullPoolGrowsByABlockOfItsFirstSize)
{
    Pool pool(16, 2);
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    EXPECT_EQ(pool.Used(), 2);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_TRUE(pool.Contains(first));
    EXPECT_TRUE(pool.Contains(second));

    void* third = pool.Allocate();
    void* fourth = pool.Allocate();
    EXPECT_TRUE(pool.Contains(third));
    EXPECT_EQ(static_cast<std::byte*>(fourth), static_cast<std::byte*>(third) + 16);
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.Capacity(), 4);
    EXPECT_EQ(pool.Used(), 4);
    EXPECT_EQ(pool.OverflowCount(), 0);
    int32_t dummy = 0;
    EXPECT_FALSE(pool.Contains(&dummy));

    // A freed element of either block is the next one handed out, and the
    // pool grows no further while it has free elements.
    pool.Free(third);
    pool.Free(first);
    EXPECT_EQ(pool.Used(), 2);
    EXPECT_EQ(pool.Allocate(), first);
    EXPECT_EQ(pool.Allocate(), third);
    EXPECT_EQ(pool.BlockCount(), 2);
    for (void* element : {first, second, third, fourth})
        pool.Free(element);
    pool.Free(nullptr);
    EXPECT_EQ(pool.Used(), 0);
    EXPECT_EQ(pool.Capacity(), 4);
}

// Blocks reserved ahead are handed out in block order, each from its
// start, before the pool adds one more; handing them out allocates nothing.
TEST(Pool, ReservedBlocksAreCarvedInTurnBeforeOneIsAdded)
{
    Pool pool(16, 2);
    pool.Reserve(5);
    EXPECT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.Capacity(), 6);
    EXPECT_EQ(pool.Used(), 0);
    pool.Reserve(6); // held already: nothing more
    EXPECT_EQ(pool.BlockCount(), 3);

    std::vector<void*> elements;
    elements.reserve(6);
    const int64_t allocationsBefore = TestKit::AllocationCount();
    for (int32_t i = 0; i < 6; ++i)
        elements.push_back(pool.Allocate());
    if (TestKit::CountsAllocations()) {
        EXPECT_EQ(TestKit::AllocationCount(), allocationsBefore);
    }
    EXPECT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.OverflowCount(), 0);
    EXPECT_EQ(std::set<void*>(elements.begin(), elements.end()).size(), elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        EXPECT_TRUE(pool.Contains(elements[i]));
        if (i % 2 == 1) {
            EXPECT_EQ(static_cast<std::byte*>(elements[i]), static_cast<std::byte*>(elements[i - 1]) + 16);
        }
    }

    // A freed element still comes first; then the pool grows by a block.
    pool.Free(elements[2]);
    EXPECT_EQ(pool.Allocate(), elements[2]);
    void* seventh = pool.Allocate();
    EXPECT_EQ(pool.BlockCount(), 4);
    EXPECT_TRUE(pool.Contains(seventh));
    for (void* element : elements)
        pool.Free(element);
    pool.Free(seventh);
    EXPECT_EQ(pool.Used(), 0);
}

TEST(Pool, ReservingADestroyedPoolOrOneOfNoCapacityAddsNothing)
{
    Pool empty(8, 0);
    empty.Reserve(10);
    EXPECT_EQ(empty.BlockCount(), 0);
    Pool destroyed(8, 4);
    destroyed.Init();
    destroyed.Destroy();
    destroyed.Reserve(10);
    EXPECT_EQ(destroyed.BlockCount(), 0);
}

TEST(Pool, PoolOfNoCapacityAllocatesFromTheHeap)
{
    Pool pool(8, 0);
    void* element = pool.Allocate();
    EXPECT_FALSE(pool.Contains(element));
    EXPECT_EQ(pool.OverflowCount(), 1);
    EXPECT_EQ(pool.BlockCount(), 0);
    pool.Free(element);
    EXPECT_EQ(pool.OverflowCount(), 0);
}

TEST(Pool, HandsOutEveryElementOnce)
{
    Pool pool(24, 100);
    std::set<void*> handedOut;
    for (int32_t i = 0; i < 100; ++i)
        handedOut.insert(pool.Allocate());
    EXPECT_EQ(handedOut.size(), 100u);
    EXPECT_EQ(pool.OverflowCount(), 0);
    for (void* element : handedOut)
        pool.Free(element);
    EXPECT_EQ(pool.Used(), 0);
}

// Freed elements come back last freed first, then the block's unused ones
// in block order: the order a chain of the whole block made at the start
// would give; then a new block in its order.
TEST(Pool, HandsOutFreedElementsFirstThenTheBlockInOrder)
{
    Pool pool(32, 5);
    void* elements[3];
    for (void*& element : elements)
        element = pool.Allocate();
    auto* const block = static_cast<std::byte*>(elements[0]);
    EXPECT_EQ(elements[1], block + 32);
    EXPECT_EQ(elements[2], block + 64);
    pool.Free(elements[0]);
    pool.Free(elements[2]);
    EXPECT_EQ(pool.Allocate(), elements[2]);
    EXPECT_EQ(pool.Allocate(), elements[0]);
    EXPECT_EQ(pool.Allocate(), block + 96);
    EXPECT_EQ(pool.Allocate(), block + 128);
    void* grown = pool.Allocate();
    EXPECT_TRUE(pool.Contains(grown));
    EXPECT_NE(grown, block + 160);
    EXPECT_EQ(pool.Used(), 6);
    pool.Free(grown);
    for (int32_t i = 0; i < 5; ++i)
        pool.Free(block + i * 32);
    EXPECT_EQ(pool.Used(), 0);
}

TEST(Pool, ElementSizeFollowsTheTypesOfThisBuild)
{
    // Every element holds the free-list pointer, whatever its owner's size.
    EXPECT_EQ(Pool(1, 4).ElementSize() % static_cast<int32_t>(sizeof(void*)), 0);
    EXPECT_GE(Pool(1, 4).ElementSize(), static_cast<int32_t>(sizeof(void*)));

    struct alignas(32) Wide {
        char bytes[40];
    };
    Pool pool = Pool::For<Wide>(3);
    EXPECT_EQ(pool.ElementSize(), 64);
    void* elements[4]; // the last one from a second block
    for (void*& element : elements) {
        element = pool.Allocate();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(element) % 32, 0u);
    }
    EXPECT_EQ(pool.BlockCount(), 2);
    for (void* element : elements)
        pool.Free(element);
}

TEST(Pool, DestroyedPoolAllocatesFromTheHeap)
{
    Pool pool(8, 4);
    pool.Init();
    pool.Destroy();
    EXPECT_EQ(pool.Capacity(), 0);
    void* element = pool.Allocate();
    EXPECT_EQ(pool.OverflowCount(), 1);
    pool.Free(element);
    EXPECT_EQ(pool.OverflowCount(), 0);
}

} // namespace
} // namespace Tarv
