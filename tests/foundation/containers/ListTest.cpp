/*
 * Checks a doubly linked list whose nodes, one sentinel per list included, come from a pool shared
 * by lists of the same kind. The first tests compare contents, counts and returned iterators after
 * inserting, erasing, splicing, merging and sorting. The later ones watch the pool: how many nodes
 * are in use, when a block is added, in which order nodes return and whether the heap is touched.
 * Since a pool outlives the lists, those tests declare tag types of their own, which keeps their
 * numbers apart from other tests.
 */
#include "foundation/containers/ListKinds.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

// Each test that watches pool counts uses a kind of its own.
struct PlainTag;
using Ints = PooledList<int32_t, 100, PlainTag>;

// Taking the element type from the iterator lets this work for any list kind, whatever its
// capacity or tag.
template <class L>
auto Items(const L& list)
{
    using T = std::remove_cvref_t<decltype(*list.begin())>;
    return std::vector<T>(list.begin(), list.end());
}

Ints Make(std::initializer_list<int32_t> values)
{
    Ints list;
    for (int32_t value : values)
        list.PushBack(value);
    return list;
}

TEST(List, NewListIsEmpty)
{
    Ints list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.Begin() == list.End());
}

// An empty list begins at its end by its count alone: however it came to
// be empty, a walk finds nothing, and what is pushed next is walked.
TEST(List, AListEmptiedInEachWayWalksNothingThenWhatIsPushed)
{
    // Each case gets the list to be emptied, holding 1 and 2, and a second one holding 0 and 3 to
    // move nodes to or swap with.
    struct EmptyingCase {
        const char* title;
        std::function<void(Ints&, Ints&)> empty;
    };
    const std::vector<EmptyingCase> cases = {
        {"cleared", [](Ints& list, Ints&) { list.Clear(); }},
        {"popped", [](Ints& list, Ints&) {
             while (!list.IsEmpty())
                 list.PopBack();
         }},
        {"every element erased", [](Ints& list, Ints&) {
             list.EraseEvery(1);
             list.EraseEvery(2);
         }},
        {"spliced away whole", [](Ints& list, Ints& other) {
             // The last argument is the number of nodes in the range, which the caller supplies.
             other.SpliceRange(other.ConstEnd(), list, list.ConstBegin(), list.ConstEnd(), list.Count());
         }},
        {"swapped with an empty list", [](Ints& list, Ints& other) {
             // The other list is cleared first, so the swap hands its empty state to the list
             // under test.
             other.Clear();
             list.Swap(other);
         }},
        {"merged into another", [](Ints& list, Ints& other) { other.Merge(list); }},
    };
    for (const EmptyingCase& c : cases) {
        SCOPED_TRACE(c.title);
        Ints list = Make({1, 2});
        Ints other = Make({0, 3});
        c.empty(list, other);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_TRUE(list.Begin() == list.End());
        // The const overloads of Begin and End must agree on an empty list as well.
        EXPECT_TRUE(std::as_const(list).Begin() == std::as_const(list).End());
        EXPECT_TRUE(Items(list).empty());
        // After the list was emptied, the first push must link the new node as front and back; a
        // stale link to a former node would show in the walk.
        list.PushBack(5);
        EXPECT_EQ(Items(list), (std::vector<int32_t>{5}));
        EXPECT_EQ(list.Front(), 5);
    }
}

TEST(List, PushAtBothEnds)
{
    Ints list;
    list.PushBack(2);
    list.PushFront(1);
    list.PushBack(3);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3}));
    // The unique pushes search the whole list, not just the end they add to. If an equal element
    // exists they insert nothing and return null; otherwise they return the new element's address.
    EXPECT_EQ(list.PushBackUnique(2), nullptr);
    EXPECT_EQ(list.PushFrontUnique(3), nullptr);
    EXPECT_EQ(list.Count(), 3);
    ASSERT_NE(list.PushFrontUnique(0), nullptr);
    EXPECT_EQ(list.Front(), 0);
    EXPECT_EQ(list.Back(), 3);
    EXPECT_TRUE(list.Contains(2));
    EXPECT_FALSE(list.Contains(7));
}

TEST(List, IteratorAtOutOfRangeGivesBegin)
{
    Ints list = Make({10, 20, 30});
    // An index outside the list gives Begin and not End, so the result cannot serve as a test for
    // a missing element. Index 3 equals the count and is already outside.
    EXPECT_TRUE(list.IteratorAt(5) == list.Begin());
    EXPECT_TRUE(list.IteratorAt(3) == list.Begin());
    EXPECT_TRUE(list.IteratorAt(-1) == list.Begin());
    EXPECT_EQ(*list.IteratorAt(1), 20);
    EXPECT_EQ(*list.ConstIteratorAt(2), 30);
    Ints empty;
    // In an empty list Begin and End coincide, so index 0 gives the end, which must not be
    // dereferenced.
    EXPECT_TRUE(empty.IteratorAt(0) == empty.End());
}

TEST(List, Erase)
{
    Ints list = Make({1, 2, 3, 4, 5});
    // Erasing the end erases nothing and gives Begin.
    EXPECT_TRUE(list.Erase(list.End()) == list.Begin());
    EXPECT_EQ(list.Count(), 5);

    // Erase returns the element after the removed one, here the 3 that followed the 2.
    EXPECT_EQ(*list.Erase(list.IteratorAt(1)), 3);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 3, 4, 5}));
    // The range is half open: indices 1 and 2 go, which are the values 3 and 4, and the 5 at index
    // 3 stays and is returned.
    const Ints::Iterator afterRange = list.EraseRange(list.IteratorAt(1), list.IteratorAt(3));
    EXPECT_EQ(*afterRange, 5);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 5}));
    // A value that is not found gives End. When something was removed, the result is the element
    // after it, here the new first one.
    EXPECT_TRUE(list.RemoveValue(9) == list.End());
    const Ints::Iterator afterValue = list.RemoveValue(1);
    EXPECT_TRUE(afterValue == list.Begin());
    EXPECT_EQ(Items(list), (std::vector<int32_t>{5}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(List, EraseEveryTakesAllItsEqualsAndKeepsTheRestInOrder)
{
    // The sevens stand at the front, side by side and at the back, so unlinking has to cope with
    // neighbours that are removed as well. The return value is the number removed.
    Ints list = Make({7, 1, 7, 7, 2, 3, 7});
    EXPECT_EQ(list.EraseEvery(7), 4);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(list.EraseEvery(9), 0);
    EXPECT_EQ(list.Count(), 3);
    Ints same = Make({4, 4});
    EXPECT_EQ(same.EraseEvery(4), 2);
    EXPECT_TRUE(same.IsEmpty());
}

TEST(List, CopyAssignAndInsertRange)
{
    const Ints source = Make({1, 2, 3});
    Ints copy(source);
    EXPECT_EQ(Items(copy), Items(source));
    Ints target = Make({9});
    // Assignment replaces the 9 rather than appending to it.
    target = source;
    EXPECT_EQ(Items(target), (std::vector<int32_t>{1, 2, 3}));
    const Ints& self = target;
    target = self;
    EXPECT_EQ(target.Count(), 3);

    // The range goes in before the given position: 2 and 3 from the source land between the
    // target's 1 and 2.
    target.InsertRange(target.IteratorAt(1), source.ConstIteratorAt(1), source.ConstEnd());
    EXPECT_EQ(Items(target), (std::vector<int32_t>{1, 2, 3, 2, 3}));
    target.AppendAll(source);
    EXPECT_EQ(target.Count(), 8);
    // The target is now 1, 2, 3, 2, 3 followed by another 1, 2, 3, which makes eight elements with
    // three twos.
    EXPECT_EQ(std::count(target.begin(), target.end(), 2), 3);
}

TEST(List, SpliceMovesNodesBetweenLists)
{
    Ints target = Make({1, 2});
    Ints source = Make({7, 8, 9});
    // The address of the 8 is kept to show later that the same node now hangs in the other list.
    const int32_t* moved = &*source.IteratorAt(1);
    target.SpliceRange(target.IteratorAt(1), source, source.IteratorAt(1), source.End(), 2);
    EXPECT_EQ(Items(target), (std::vector<int32_t>{1, 8, 9, 2}));
    EXPECT_EQ(Items(source), (std::vector<int32_t>{7}));
    EXPECT_EQ(target.Count(), 4);
    EXPECT_EQ(source.Count(), 1);
    EXPECT_EQ(&*target.IteratorAt(1), moved); // relinked, not copied

    // Within one list the count stays.
    target.SpliceRange(target.Begin(), target, target.IteratorAt(2), target.End(), 2);
    // The last two nodes, 9 and 2, moved to the front of 1, 8, 9, 2, so the order is 9, 2, 1, 8.
    EXPECT_EQ(Items(target), (std::vector<int32_t>{9, 2, 1, 8}));
    EXPECT_EQ(target.Count(), 4);
}

// The order field records when an element was made. Comparisons for sorting look at the key, while
// equality covers both fields, so swapped elements with equal keys make a test fail.
struct Keyed {
    int32_t key;
    int32_t order;
    bool operator==(const Keyed&) const = default;
};
using KeyedList = PooledList<Keyed, 2000>;

// Orders count up from firstOrder, so giving two lists different starts shows which list an
// element came from.
KeyedList MakeKeyed(std::initializer_list<int32_t> keys, int32_t firstOrder)
{
    KeyedList list;
    for (int32_t key : keys)
        list.PushBack(Keyed{key, firstOrder++});
    return list;
}

const auto kByKey = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };

TEST(List, MergeKeepsTheTargetFirstAmongEquals)
{
    KeyedList target = MakeKeyed({1, 3, 5}, 0);
    KeyedList source = MakeKeyed({0, 3, 6, 7}, 10);
    // Both lists are already sorted by key, as merging requires. The nodes move over, which leaves
    // the source empty.
    target.Merge(source, kByKey);
    EXPECT_TRUE(source.IsEmpty());
    EXPECT_EQ(target.Count(), 7);
    // Both lists have a key of 3. The one with order 1 comes from the target and stands before the
    // one with order 11 from the source.
    EXPECT_EQ(Items(target), (std::vector<Keyed>{{0, 10}, {1, 0}, {3, 1}, {3, 11}, {5, 2}, {6, 12}, {7, 13}}));

    // Merging a list with itself must leave it alone; moving its nodes from itself to itself could
    // lose them or loop.
    target.Merge(target, kByKey);
    EXPECT_EQ(target.Count(), 7);
}

TEST(List, SortIsStable)
{
    // Decreasing count: 3, 7, 3, 9 gives 9, 7, 3, 3 with the 3s in their order.
    KeyedList list = MakeKeyed({3, 7, 3, 9}, 0);
    list.Sort([](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    EXPECT_EQ(Items(list), (std::vector<Keyed>{{9, 3}, {7, 1}, {3, 0}, {3, 2}}));

    // A thousand items share twenty keys, about fifty per key, so ties are frequent.
    // std::stable_sort serves as the reference, and the fixed seeds make a failure repeatable.
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        KeyedList many;
        std::vector<Keyed> expected;
        for (int32_t i = 0; i < 1000; ++i) {
            const Keyed item{static_cast<int32_t>(random() % 20), i};
            many.PushBack(item);
            expected.push_back(item);
        }
        many.Sort(kByKey);
        std::stable_sort(expected.begin(), expected.end(), kByKey);
        EXPECT_EQ(Items(many), expected);
        EXPECT_EQ(many.Count(), 1000);
    }
}

TEST(List, Reverse)
{
    Ints list = Make({1, 2, 3, 4});
    list.Reverse();
    EXPECT_EQ(Items(list), (std::vector<int32_t>{4, 3, 2, 1}));
    // Stepping back from End checks the backward links, which the forward walk above does not use.
    EXPECT_EQ(*--list.End(), 1);
    Ints empty;
    empty.Reverse();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(List, NodesComeFromThePoolOfTheKind)
{
    struct SmallTag;
    using Small = PooledList<int32_t, 3, SmallTag>;
    // The factory's arguments must match those of the list kind, or this would be another pool
    // whose numbers do not move. The tag is local to the test, so no other list uses it.
    Pool& pool = ListNodeFactory_Pool<int32_t, 3, SmallTag, 1>::GetPool();
    EXPECT_EQ(pool.Capacity(), 4); // three elements and one sentinel
    {
        Small list;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(pool.Contains(list.PushBack(i)));
        // Three elements and the sentinel fill the block of four exactly.
        EXPECT_EQ(pool.Used(), 4);
        EXPECT_EQ(pool.OverflowCount(), 0);

        // A full pool still serves, from a new block of its first size.
        int32_t* extra = list.PushBack(3);
        EXPECT_TRUE(pool.Contains(extra));
        // The fifth node does not fit, so a second block of four brings the capacity to 8, and the
        // node still counts as the pool's own.
        EXPECT_EQ(pool.Capacity(), 8);
        EXPECT_EQ(pool.OverflowCount(), 0);
        EXPECT_EQ(Items(list), (std::vector<int32_t>{0, 1, 2, 3}));
        list.Erase(list.IteratorAt(3));
        EXPECT_EQ(pool.Used(), 4);

        list.Sort(std::greater<>()); // its working lists take nodes and give them back
        EXPECT_EQ(Items(list), (std::vector<int32_t>{2, 1, 0}));
        EXPECT_EQ(pool.Used(), 4);
        EXPECT_EQ(pool.OverflowCount(), 0);
    }
    // Destroying the list returns the sentinel as well, which brings the use down to zero.
    EXPECT_EQ(pool.Used(), 0);
}

// Clearing gives the nodes back front to back, as erasing them one by one
// does, so the nodes a pool hands out next (last given back first) do not
// depend on the way a list was emptied; elements that need destroying are
// destroyed (a leak would be reported).
TEST(List, ClearingGivesNodesBackAsErasingFrontToBack)
{
    struct OrderTag;
    using Plain = PooledList<int32_t, 8, OrderTag>;
    struct TextTag;
    using Texts = PooledList<std::string, 8, TextTag>;
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one initializer list.
    const auto emptyings = {+[](Plain& list) { list.Clear(); },
                            +[](Plain& list) {
                                while (!list.IsEmpty())
                                    list.Erase(list.Begin());
                            }};
    Pool& pool = ListNodeFactory_Pool<int32_t, 8, OrderTag, 1>::GetPool();
    // Both rounds use the same pool one after the other, and each list returns its nodes when its
    // round ends.
    for (auto empty : emptyings) {
        Plain list;
        std::vector<const int32_t*> filled;
        for (int32_t i = 0; i < 5; ++i)
            filled.push_back(list.PushBack(i));
        empty(list);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(pool.Used(), 1); // the sentinel
        std::vector<const int32_t*> next;
        for (int32_t i = 0; i < 5; ++i)
            next.push_back(list.PushBack(i));
        // The nodes of 0 to 4 were given back in that order, and the last one returned is handed
        // out first. The refill therefore gets the node of 4 first and the node of 0 last.
        std::reverse(filled.begin(), filled.end());
        EXPECT_EQ(next, filled);
    }
    Texts texts;
    // Strings of 64 characters own heap memory, so returning the nodes without destroying the
    // strings would leak.
    texts.PushBack(std::string(64, 'a'));
    texts.PushBack(std::string(64, 'b'));
    texts.Clear();
    EXPECT_TRUE(texts.IsEmpty());
    texts.PushBack("c");
    EXPECT_EQ(Items(texts), (std::vector<std::string>{"c"}));
}

TEST(List, APreparedKindHasItsFirstBlockBeforeItsFirstList)
{
    struct UnpreparedTag;
    struct PreparedTag;
    using Prepared = PooledList<int32_t, 3, PreparedTag>;
    Pool& unprepared = ListNodeFactory_Pool<int32_t, 3, UnpreparedTag, 1>::GetPool();
    Pool& pool = ListNodeFactory_Pool<int32_t, 3, PreparedTag, 1>::GetPool();
    // Asking for a pool does not allocate a block yet; both kinds start without one.
    EXPECT_EQ(unprepared.BlockCount(), 0);
    EXPECT_EQ(pool.BlockCount(), 0);

    Prepared::PrepareNodes();
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.Used(), 0);
    Prepared::PrepareNodes(); // again: nothing more
    EXPECT_EQ(pool.BlockCount(), 1);

    // The count is taken after preparing, so the block allocated there is not included in the
    // comparison below.
    const int64_t allocationsBefore = TestKit::AllocationCount();
    {
        // One sentinel and three elements use up the prepared block of four, so no further block
        // is needed.
        Prepared list;
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_TRUE(pool.Contains(list.PushBack(i)));
        EXPECT_EQ(pool.Used(), 4);
    }
    // Where allocations are not counted the comparison would prove nothing, so it is skipped.
    if (TestKit::CountsAllocations()) {
        EXPECT_EQ(TestKit::AllocationCount(), allocationsBefore);
    }
    EXPECT_EQ(pool.BlockCount(), 1);
    // The second kind has the same element type and capacity and differs just in its tag, yet
    // preparing the first leaves it without a block.
    EXPECT_EQ(unprepared.BlockCount(), 0);
}

// A kind given room for its lists' nodes ahead makes them without
// allocating, however many blocks they take.
TEST(List, ReservedNodesComeWithoutAllocation)
{
    struct ReservedTag;
    using Reserved = PooledList<int32_t, 3, ReservedTag>;
    Pool& pool = ListNodeFactory_Pool<int32_t, 3, ReservedTag, 1>::GetPool();
    // Two lists of four: ten nodes with the sentinels, three blocks of four.
    Reserved::ReserveNodes(10);
    // Ten nodes in blocks of four round up to three blocks, which leaves room for twelve.
    EXPECT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.Used(), 0);

    const int64_t allocationsBefore = TestKit::AllocationCount();
    {
        Reserved first;
        Reserved second;
        for (int32_t i = 0; i < 4; ++i) {
            first.PushBack(i);
            second.PushFront(i);
        }
        // Two lists with four elements and one sentinel each take 2 * (4 + 1) = 10 nodes.
        EXPECT_EQ(pool.Used(), 10);
        EXPECT_EQ(first.Count(), 4);
        // Pushing 0 to 3 at the front leaves the last one, 3, first.
        EXPECT_EQ(second.Front(), 3);
    }
    if (TestKit::CountsAllocations()) {
        EXPECT_EQ(TestKit::AllocationCount(), allocationsBefore);
    }
    // The nodes are free again once the lists are gone, but the pool keeps its three blocks for
    // later lists.
    EXPECT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.Used(), 0);
}

TEST(List, KindsWithDistinctTagsNeverShareNodes)
{
    struct WeaponFireTag;
    struct BuffTag;
    using WeaponFire = PooledList<const void*, ListCapacity::kAttachedWeaponFireEffects, WeaponFireTag, 0>;
    using Buff = PooledList<const void*, ListCapacity::kAttachedBuffEffects, BuffTag, 0>;
    Pool& weaponFirePool =
        ListNodeFactory_Pool<const void*, ListCapacity::kAttachedWeaponFireEffects, WeaponFireTag, 0>::GetPool();
    Pool& buffPool = ListNodeFactory_Pool<const void*, ListCapacity::kAttachedBuffEffects, BuffTag, 0>::GetPool();
    EXPECT_NE(&weaponFirePool, &buffPool);
    EXPECT_EQ(weaponFirePool.Capacity(), 2001);

    WeaponFire weaponFire;
    Buff buff;
    // The stored value is a null pointer, but PushBack returns the address of the element inside
    // its node, which can be looked up in the pools.
    const void* fire = weaponFire.PushBack(nullptr);
    const void* buffNode = buff.PushBack(nullptr);
    EXPECT_TRUE(weaponFirePool.Contains(fire));
    EXPECT_FALSE(buffPool.Contains(fire));
    EXPECT_TRUE(buffPool.Contains(buffNode));
    // One element and the sentinel; the node of the other list is not counted here.
    EXPECT_EQ(buffPool.Used(), 2);
}

TEST(List, IntListKind)
{
    using IntNodes = ListNodeFactory_Pool<int32_t, ListCapacity::kInts, int32_t, 1>;
    IntList list;
    // Finding the new element in this pool confirms that IntList uses int32_t as its tag too, next
    // to its element type.
    EXPECT_TRUE(IntNodes::GetPool().Contains(list.PushBack(4)));
    EXPECT_EQ(IntNodes::GetPool().Capacity(), 10000);
}

} // namespace
} // namespace Tarv
