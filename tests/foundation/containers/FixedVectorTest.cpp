/*
 * Checks which slots of a fixed-capacity vector hold built elements and what they contain, also
 * beyond the count. The typed tests run the same expectations on Plain, which can be copied as
 * bytes, and on Named, which owns heap memory, so both ways of managing slots must look alike from
 * outside. Holding prepares vectors that used more slots than they count, and AllSlots makes those
 * slots visible again. Counted then checks how many elements are alive at each step.
 */
#include "foundation/containers/FixedVector.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

// Trivially copyable: every slot is built up front.
struct Plain {
    int32_t number;
    char16_t text[4];
    friend bool operator==(const Plain&, const Plain&) = default;
};

// Not trivially copyable: slots are built as they come into use. The name
// is long enough to live on the heap, so a slot destroyed twice or never
// shows up under the sanitizers.
struct Named {
    int32_t number;
    std::string name;
    friend bool operator==(const Named&, const Named&) = default;
};

// A vector of trivially copyable elements must be trivially copyable itself, so it can be copied
// as raw bytes.
static_assert(std::is_trivially_copyable_v<FixedVector<Plain, 4>>);
static_assert(std::is_trivially_copyable_v<FixedVector<int32_t, 4>>);
// If Named became trivially copyable, both typed runs would exercise the same way of handling
// slots.
static_assert(!std::is_trivially_copyable_v<Named>);

// The name is filled in just for types that have one. Number 1 gives forty times the letter b.
template <class T>
T Element(int32_t number)
{
    T element{};
    element.number = number;
    if constexpr (requires { element.name; })
        element.name = std::string(40, static_cast<char>('a' + number));
    return element;
}

// Every slot up to the capacity, exposed by raising the count.
template <class T, int32_t N>
std::vector<T> AllSlots(FixedVector<T, N> vector)
{
    // The parameter is a copy, so the caller's count stays as it was. This relies on copies
    // keeping the slots beyond the count.
    vector.SetCount(N);
    return std::vector<T>(vector.begin(), vector.end());
}

// Number 0 stands for a value-initialised element. Element<Named>(0) would differ from it, as its
// name would be forty times the letter a.
template <class T>
std::vector<T> Elements(std::initializer_list<int32_t> numbers)
{
    std::vector<T> elements;
    for (int32_t number : numbers)
        elements.push_back(number == 0 ? T{} : Element<T>(number));
    return elements;
}

// Pushes all the numbers and then sets the count. Numbers 1, 2, 3 with count 1 leave 2 and 3 in
// slots past the end.
template <class T, int32_t N>
FixedVector<T, N> Holding(std::initializer_list<int32_t> numbers, int32_t count)
{
    FixedVector<T, N> vector;
    for (int32_t number : numbers)
        vector.PushBack(Element<T>(number));
    vector.SetCount(count);
    return vector;
}

template <class T>
class FixedVectorOf : public testing::Test {};
using ElementKinds = testing::Types<Plain, Named>;
TYPED_TEST_SUITE(FixedVectorOf, ElementKinds);

TYPED_TEST(FixedVectorOf, RaisingTheCountExposesValueInitialisedElements)
{
    FixedVector<TypeParam, 4> vector;
    vector.SetCount(3);
    EXPECT_EQ(std::vector<TypeParam>(vector.begin(), vector.end()), Elements<TypeParam>({0, 0, 0}));
    TypeParam* slot = vector.AppendSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, TypeParam{});
}

TYPED_TEST(FixedVectorOf, SlotsPastTheCountKeepWhatTheyLastHeld)
{
    FixedVector<TypeParam, 4> vector = Holding<TypeParam, 4>({1, 2, 3}, 3);
    // PopBack and Clear lower the count and leave the slots alone, so the next AppendSlot finds
    // the 1 again. The fourth slot was not used before and shows a value-initialised element.
    vector.PopBack();
    vector.Clear();
    EXPECT_EQ(*vector.AppendSlot(), Element<TypeParam>(1));
    vector.SetCount(4);
    EXPECT_EQ(std::vector<TypeParam>(vector.begin(), vector.end()), Elements<TypeParam>({1, 2, 3, 0}));
}

TYPED_TEST(FixedVectorOf, ACopyOrAMoveHoldsWhatTheSourceHeldSlotForSlot)
{
    const auto source = Holding<TypeParam, 4>({1, 2, 3}, 1);
    const std::vector<TypeParam> expected = Elements<TypeParam>({1, 2, 3, 0});
    FixedVector<TypeParam, 4> copy(source);
    EXPECT_EQ(copy.Count(), 1);
    EXPECT_EQ(AllSlots(copy), expected);
    FixedVector<TypeParam, 4> moved(std::move(copy));
    EXPECT_EQ(AllSlots(moved), expected);

    // Onto vectors that used more slots, and fewer, than the source.
    for (const auto& before : {Holding<TypeParam, 4>({5, 6, 7, 8}, 0), Holding<TypeParam, 4>({5}, 1)}) {
        FixedVector<TypeParam, 4> assigned = before;
        // In the first round the fourth slot held 8 and must read as value-initialised afterwards;
        // in the second, slots two and three have to be filled from the source.
        assigned = source;
        EXPECT_EQ(assigned.Count(), 1);
        EXPECT_EQ(AllSlots(assigned), expected);
        FixedVector<TypeParam, 4> moveAssigned = before;
        // The source is const and could not be moved from, so a fresh copy of it is given up
        // instead.
        FixedVector<TypeParam, 4> moving = source;
        moveAssigned = std::move(moving);
        EXPECT_EQ(AllSlots(moveAssigned), expected);
    }
}

TYPED_TEST(FixedVectorOf, AssigningAVectorToItselfChangesNothing)
{
    auto vector = Holding<TypeParam, 4>({1, 2}, 1);
    const auto& same = vector;
    vector = same;
    EXPECT_EQ(vector.Count(), 1);
    EXPECT_EQ(AllSlots(vector), Elements<TypeParam>({1, 2, 0, 0}));
}

// Counts the elements alive.
struct Counted {
    static inline int32_t alive = 0;
    Counted() { ++alive; }
    // Copy construction adds a living element, while assignment onto an existing one leaves the
    // number alone.
    Counted(const Counted& other) : number(other.number) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
    int32_t number = 0;
};

TEST(FixedVector, BuildsElementsAsTheyComeIntoUseAndDestroysEachOnce)
{
    // The counter is static and outlives a test run, so it is reset before the first vector.
    Counted::alive = 0;
    {
        FixedVector<Counted, 8> vector;
        EXPECT_EQ(Counted::alive, 0);
        vector.AppendSlot();
        EXPECT_EQ(Counted::alive, 1);
        vector.SetCount(3);
        EXPECT_EQ(Counted::alive, 3);
        vector.SetCount(0);
        vector.SetCount(2);
        // Lowering the count to 0 destroys nothing, and raising it to 2 reuses slots already
        // built, so three elements stay alive.
        EXPECT_EQ(Counted::alive, 3);
        {
            FixedVector<Counted, 8> copy = vector;
            // The copy builds three elements although the count is 2, because slots past the count
            // are copied too.
            EXPECT_EQ(Counted::alive, 6);
            FixedVector<Counted, 8> fewer;
            fewer.SetCount(1);
            copy = fewer;
            // The original keeps 3 and fewer has 1. The assignment cuts the copy from 3 to 1,
            // which gives 5.
            EXPECT_EQ(Counted::alive, 5);
        }
        EXPECT_EQ(Counted::alive, 3);
    }
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
} // namespace Tarv
