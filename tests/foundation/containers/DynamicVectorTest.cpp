/*
 * Checks the growable array together with the fixed-size array, vector and grid, mostly by filling
 * them and comparing their contents with a plain std::vector. Items copies the elements out
 * through begin and end, so spare capacity stays out of those comparisons. Capacity is asserted
 * apart from the count, because growing, reserving, copying and clearing each treat the two
 * differently. The later tests cover the fixed containers, which have a set number of slots and
 * refuse or clamp what does not fit.
 */
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedGrid.h"
#include "foundation/containers/FixedVector.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace Tarv {
namespace {

template <class T, int32_t F>
std::vector<T> Items(const DynamicVector<T, F>& vector)
{
    return std::vector<T>(vector.begin(), vector.end());
}

TEST(DynamicVector, GrowsToTwiceTheCapacityPlusOne)
{
    // Growth starts without storage, and a push into a full vector makes room for 2 * capacity +
    // 1. Ten pushes therefore pass through 0, 1, 3, 7 and 15.
    DynamicVector<int32_t> vector;
    EXPECT_EQ(vector.Capacity(), 0);
    EXPECT_EQ(vector.begin(), nullptr);
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t before = vector.Capacity();
        // PushBack returns the index of the new element, which equals i here because the vector
        // started empty.
        EXPECT_EQ(vector.PushBack(i), i);
        if (vector.Capacity() != before)
            capacities.push_back(vector.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 3, 7, 15}));
    EXPECT_EQ(vector.Count(), 10);
    EXPECT_EQ(Items(vector), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(DynamicVector, PushingOwnElementSurvivesTheReallocation)
{
    DynamicVector<std::u16string> vector;
    vector.PushBack(u"first");
    vector.PushBack(u"second");
    vector.PushBack(u"third");
    // Three elements fill the capacity of 3, so the next push must reallocate. Its argument refers
    // into the old storage and has to be read before that storage goes.
    ASSERT_EQ(vector.Count(), vector.Capacity());
    vector.PushBack(vector[0]);
    EXPECT_EQ(Items(vector), (std::vector<std::u16string>{u"first", u"second", u"third", u"first"}));
}

TEST(DynamicVector, CopyKeepsTheSourceCapacity)
{
    DynamicVector<std::u16string, 1> source;
    source.Reserve(7, false);
    source.PushBack(u"a");
    source.PushBack(u"b");
    DynamicVector<std::u16string, 1> copy;
    copy.PushBack(u"old");
    // Assignment drops "old" and takes over the source's capacity of 7, not just room for its two
    // elements.
    copy = source;
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Capacity(), 7);
    EXPECT_EQ(Items(copy), Items(source));
    // Source and target are the same object here, so an assignment that cleared the target first
    // would lose both strings.
    const auto& self = copy;
    copy = self;
    EXPECT_EQ(Items(copy), Items(source));

    DynamicVector<std::u16string, 1> empty;
    // The capacity follows the source downwards too: a source without storage leaves the target at
    // 0.
    copy = empty;
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity(), 0);
}

TEST(DynamicVector, ReserveZeroGivesTheMemoryBack)
{
    DynamicVector<int32_t> vector;
    for (int32_t i = 0; i < 5; ++i)
        vector.PushBack(i);
    vector.Reserve(0, false);
    EXPECT_EQ(vector.Count(), 0);
    EXPECT_EQ(vector.Capacity(), 0);
    vector.PushBack(42);
    // Growth begins again from nothing, so the first push makes one slot, not the seven held
    // before.
    EXPECT_EQ(vector.Capacity(), 1);
}

TEST(DynamicVector, ReserveKeepsWhatFits)
{
    DynamicVector<int32_t> vector;
    for (int32_t i = 0; i < 5; ++i)
        vector.PushBack(i);
    vector.Reserve(20);
    EXPECT_EQ(Items(vector), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(vector.Capacity(), 20);
    // Fewer slots than elements: the tail is dropped rather than written past the storage.
    vector.Reserve(3);
    EXPECT_EQ(Items(vector), (std::vector<int32_t>{0, 1, 2}));
    // With false as the second argument the elements are discarded, although the three would fit
    // into ten slots.
    vector.Reserve(10, false);
    EXPECT_EQ(vector.Count(), 0);
    EXPECT_EQ(vector.Capacity(), 10);
}

// Storage of a megabyte and more comes from the platform's large blocks:
// its slots are constructed, copied and destroyed like any other (a leak
// of the strings' own memory would show under the leak checker).
TEST(DynamicVector, LargeStorageHoldsConstructedElements)
{
    constexpr int32_t kSlots = 60000; // some 2 MB of strings
    DynamicVector<std::string> vector;
    vector.Reserve(kSlots);
    ASSERT_GE(sizeof(std::string) * kSlots, size_t{1} << 20);
    // The count is still 0, yet the last reserved slot already holds an empty string. Reserve
    // constructs the slots, so reading it is valid.
    EXPECT_TRUE(vector.Data()[kSlots - 1].empty());
    // Forty characters exceed the usual small-string buffer, so these strings own heap memory that
    // must be copied and released properly.
    for (int32_t i = 0; i < 1000; ++i)
        vector.PushBack(std::string(40, static_cast<char>('a' + i % 26)));
    DynamicVector<std::string> copy = vector;
    copy.Reserve(2 * kSlots);
    copy.PushBack("last");
    EXPECT_EQ(copy.Count(), 1001);
    // 999 % 26 is 11, so the last copied string consists of the letter l.
    EXPECT_EQ(copy[999], std::string(40, static_cast<char>('a' + 999 % 26)));
    EXPECT_EQ(copy[1000], "last");
    // Shrinking to ten slots takes the storage below a megabyte, and the first ten strings must
    // survive the change.
    vector.Reserve(10);
    EXPECT_EQ(Items(vector), std::vector<std::string>(copy.begin(), copy.begin() + 10));
}

TEST(DynamicVector, RemoveKeepsTheOrder)
{
    DynamicVector<int32_t> vector;
    for (int32_t value : {5, 7, 5, 9})
        vector.PushBack(value);
    // Remove takes out the first match alone; the second 5 stays and the rest move down in order.
    EXPECT_TRUE(vector.Remove(5));
    EXPECT_EQ(Items(vector), (std::vector<int32_t>{7, 5, 9}));
    EXPECT_FALSE(vector.Remove(4));
    EXPECT_EQ(Items(vector), (std::vector<int32_t>{7, 5, 9}));
    // Index 1 holds the remaining 5. Once it is gone, the 9 moves into index 1, which is also the
    // value returned.
    EXPECT_EQ(vector.RemoveAt(1), 1);
    EXPECT_EQ(vector[1], 9);
    EXPECT_EQ(vector.IndexOf(9), 1);
    vector.Clear();
    EXPECT_TRUE(vector.IsEmpty());
    // Four pushes grew the capacity through 1 and 3 to 7, and Clear keeps that storage for reuse.
    EXPECT_EQ(vector.Capacity(), 7);
}

TEST(DynamicVector, TheFlagMakesDistinctTypes)
{
    static_assert(!std::is_same_v<DynamicVector<int32_t, 0>, DynamicVector<int32_t, 1>>);
    static_assert(std::has_virtual_destructor_v<DynamicVector<int32_t, 0>>);
}

TEST(FixedVector, RefusesToGrowPastItsCapacity)
{
    FixedVector<int32_t, 3> vector;
    EXPECT_TRUE(vector.IsEmpty());
    EXPECT_TRUE(vector.PushBack(1));
    EXPECT_TRUE(vector.PushBack(2));
    // AppendSlot raises the count at once and hands out the new slot for the caller to fill; on a
    // full vector it gives null.
    int32_t* slot = vector.AppendSlot();
    ASSERT_NE(slot, nullptr);
    *slot = 3;
    EXPECT_TRUE(vector.IsFull());
    EXPECT_FALSE(vector.PushBack(4));
    EXPECT_EQ(vector.AppendSlot(), nullptr);
    EXPECT_EQ(std::vector<int32_t>(vector.begin(), vector.end()), (std::vector<int32_t>{1, 2, 3}));
    // SetCount clamps its argument to the range from 0 to the capacity: 10 becomes 3 and -1
    // becomes 0.
    vector.SetCount(10);
    EXPECT_EQ(vector.Count(), 3);
    vector.SetCount(-1);
    EXPECT_EQ(vector.Count(), 0);
}

TEST(FixedGrid, CellsAreRowsOfTheWidth)
{
    FixedGrid<int32_t, 20, 10> grid;
    // The index is y * width + x, here 2 * 20 + 3 = 43.
    EXPECT_EQ(grid.IndexOf(3, 2), 43);
    grid.At(3, 2) = 7;
    EXPECT_EQ(grid.cells[43], 7);
    EXPECT_EQ(grid.cells.Size(), 200);
    EXPECT_EQ(grid.GetCellOfIndex(20), (Point{0, 1}));
    // The way back divides by the width: 7 / 5 is row 1 with remainder 2 as the column. Index 14
    // is the last cell of the 5 by 3 grid.
    EXPECT_EQ((FixedGrid<int32_t, 5, 3>::GetCellOfIndex(7)), (Point{2, 1}));
    EXPECT_EQ((FixedGrid<int32_t, 5, 3>::GetCellOfIndex(14)), (Point{4, 2}));

    FixedArray<std::u16string, 4> array;
    array[3] = u"last";
    FixedArray<std::u16string, 4> copy = array;
    EXPECT_EQ(copy[3], u"last");
    EXPECT_TRUE(copy[0].empty());
}

} // namespace
} // namespace Tarv
