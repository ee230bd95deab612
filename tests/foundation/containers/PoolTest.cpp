#include "foundation/containers/Pool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

namespace Tarv {
namespace {

TEST(Pool, FullBlockOverflowsToTheHeap)
{
    Pool pool(16, 2);
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    EXPECT_EQ(pool.Used(), 2);
    EXPECT_TRUE(pool.Contains(first));
    EXPECT_TRUE(pool.Contains(second));

    void* third = pool.Allocate();
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(pool.Contains(third));
    EXPECT_EQ(pool.OverflowCount(), 1);
    EXPECT_EQ(pool.Used(), 2);
    pool.Free(third);
    EXPECT_EQ(pool.OverflowCount(), 0);

    // A freed block element is the next one handed out.
    pool.Free(first);
    EXPECT_EQ(pool.Used(), 1);
    EXPECT_EQ(pool.Allocate(), first);
    pool.Free(first);
    pool.Free(second);
    pool.Free(nullptr);
    EXPECT_EQ(pool.Used(), 0);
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
// would give.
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
    void* overflow = pool.Allocate();
    EXPECT_FALSE(pool.Contains(overflow));
    EXPECT_EQ(pool.Used(), 5);
    pool.Free(overflow);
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
    void* elements[4]; // the last one from the heap
    for (void*& element : elements) {
        element = pool.Allocate();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(element) % 32, 0u);
    }
    EXPECT_EQ(pool.OverflowCount(), 1);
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
