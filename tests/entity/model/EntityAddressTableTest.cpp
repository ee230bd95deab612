// The address table given room ahead grows inside it: filling it up to the
// entries reserved (with entries taken out between) allocates nothing and
// leaves the room as it was, and it answers as a plain map of the same
// operations does, past the room too.
#include "entity/model/EntityAddressTable.h"

#include "entitytypes/definitions/FleetDef.h"
#include "support/AllocationCounter.h"
#include "support/PlainEntity.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::PlainEntity;

struct RoomCase {
    int32_t reserved = 0;
    // Added before the room is reserved.
    int32_t before = 0;
    int32_t filled = 0;
    // Every so many entities added, the oldest still held is taken out;
    // 0 for none.
    int32_t eraseEvery = 0;
};

class AddressTableRoom : public testing::TestWithParam<RoomCase> {
protected:
    AddressTableRoom()
    {
        for (int32_t id = 0; id < GetParam().filled; ++id)
            entities.push_back(std::make_unique<PlainEntity>(definition, id));
    }
    const Entity* At(int32_t id) const { return entities[static_cast<size_t>(id)].get(); }
    // The table's operations for the entity; nothing else allocates.
    void Add(int32_t id)
    {
        table.Insert(At(id), id * 3);
        if (ErasesAfter(id))
            table.Erase(At(oldestTaken_++));
    }
    // The same operations on the map.
    void Expect(int32_t id)
    {
        expected[id] = id * 3;
        if (ErasesAfter(id))
            expected.erase(expected.begin());
    }
    bool ErasesAfter(int32_t id) const
    {
        const int32_t every = GetParam().eraseEvery;
        return every > 0 && (id + 1) % every == 0;
    }
    void ExpectAnswers(const EntityAddressTable<int32_t>& answering) const
    {
        EXPECT_EQ(answering.Count(), static_cast<int32_t>(expected.size()));
        for (int32_t id = 0; id < static_cast<int32_t>(entities.size()); ++id) {
            const int32_t* value = answering.Find(At(id));
            const auto held = expected.find(id);
            if (held == expected.end()) {
                EXPECT_EQ(value, nullptr) << "entity " << id;
            } else {
                ASSERT_NE(value, nullptr) << "entity " << id;
                EXPECT_EQ(*value, held->second) << "entity " << id;
            }
        }
    }

    FleetDef definition;
    std::vector<std::unique_ptr<PlainEntity>> entities;
    EntityAddressTable<int32_t> table;
    std::map<int32_t, int32_t> expected;

private:
    // Entities are taken out oldest first.
    int32_t oldestTaken_ = 0;
};

TEST_P(AddressTableRoom, GrowsInsideItsRoomAndAnswersAsAMap)
{
    const RoomCase& room = GetParam();
    for (int32_t id = 0; id < room.before; ++id) {
        Add(id);
        Expect(id);
    }
    table.Reserve(room.reserved);
    const int32_t reservedEntries = table.ReservedEntries();
    ASSERT_GE(reservedEntries, room.reserved);
    ExpectAnswers(table);

    const int64_t allocationsBefore = TestKit::AllocationCount();
    for (int32_t id = room.before; id < room.filled; ++id)
        Add(id);
    const int64_t allocations = TestKit::AllocationCount() - allocationsBefore;
    for (int32_t id = room.before; id < room.filled; ++id)
        Expect(id);

    if (room.filled <= room.reserved) {
        EXPECT_EQ(table.ReservedEntries(), reservedEntries);
        if (TestKit::CountsAllocations()) {
            EXPECT_EQ(allocations, 0);
        }
    } else if (TestKit::CountsAllocations()) {
        // Past its room the table takes new storage.
        EXPECT_GT(allocations, 0);
    }
    ExpectAnswers(table);
    const EntityAddressTable<int32_t> copy(table);
    ExpectAnswers(copy);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddressTableRoom,
                         testing::Values(RoomCase{1, 0, 1, 0}, RoomCase{8, 0, 8, 0}, RoomCase{100, 0, 100, 0},
                                         RoomCase{1000, 0, 1000, 3}, RoomCase{5000, 0, 5000, 2},
                                         RoomCase{5000, 0, 2500, 0}, RoomCase{3000, 200, 3000, 4},
                                         RoomCase{100, 0, 1000, 0}, RoomCase{100, 50, 1000, 5}));

TEST(AddressTable, WithoutRoomHoldsWhatItHasGrownTo)
{
    EntityAddressTable<int32_t> table;
    EXPECT_EQ(table.ReservedEntries(), 0);
    FleetDef definition;
    PlainEntity entity(definition, 7);
    table.Insert(&entity, 1);
    // Sixteen slots, grown to in storage of their own: half of them.
    EXPECT_EQ(table.ReservedEntries(), 8);
}

} // namespace
} // namespace Tarv
