// The indexed entity list against a plain list of the same operations:
// whatever is added and taken out, in whatever order, it holds what the
// plain list holds in the same order, answers membership alike and orders
// two held entities by when they joined.
#include "entity/model/IndexedEntityList.h"

#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"
#include "support/PlainEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::PlainEntity;

class IndexedList : public testing::Test {
protected:
    IndexedList()
    {
        for (int32_t id = 0; id < 300; ++id)
            entities.push_back(std::make_unique<PlainEntity>(definition, id));
    }
    Entity* At(int32_t id) { return entities[static_cast<size_t>(id)].get(); }
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (const Entity* entity : list)
            ids.push_back(entity->id);
        return ids;
    }

    FleetDef definition;
    std::vector<std::unique_ptr<PlainEntity>> entities;
    IndexedEntityList list;
};

// Taking out every third, then every other of the rest, from the front, the
// back and the middle, through the table's growth from 16 slots to 1024:
// the order of what stays is the order it joined.
TEST_F(IndexedList, KeepsJoinOrderThroughRemovalsAndGrowth)
{
    std::vector<int32_t> expected;
    for (int32_t id = 0; id < 300; ++id) {
        EXPECT_TRUE(list.PushBack(At(id)));
        expected.push_back(id);
    }
    for (const int32_t step : {3, 2}) {
        std::vector<int32_t> kept;
        for (size_t i = 0; i < expected.size(); ++i) {
            if (i % static_cast<size_t>(step) == 0)
                EXPECT_TRUE(list.Erase(At(expected[i])));
            else
                kept.push_back(expected[i]);
        }
        expected = kept;
        EXPECT_EQ(Ids(), expected);
    }
    for (int32_t id = 0; id < 300; ++id) {
        const bool held = std::find(expected.begin(), expected.end(), id) != expected.end();
        EXPECT_EQ(list.Contains(At(id)), held) << id;
    }
}

TEST_F(IndexedList, HoldsAnEntityOnceAndRefusesWhatItDoesNotHold)
{
    EXPECT_TRUE(list.PushBack(At(7)));
    EXPECT_FALSE(list.PushBack(At(7)));
    EXPECT_FALSE(list.PushBack(nullptr));
    EXPECT_FALSE(list.Erase(At(8)));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Erase(At(7)));
    EXPECT_FALSE(list.Erase(At(7)));
    EXPECT_TRUE(list.IsEmpty());
    // Back in, it joins last.
    list.PushBack(At(9));
    list.PushBack(At(7));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{9, 7}));
}

// 5 joined before 2 though its id is higher; after the clear, orders count
// from 0 again.
TEST_F(IndexedList, OrdersByJoiningNotById)
{
    for (const int32_t id : {5, 2, 4})
        list.PushBack(At(id));
    EXPECT_TRUE(list.IsBefore(At(5), At(2)));
    EXPECT_FALSE(list.IsBefore(At(2), At(5)));
    EXPECT_FALSE(list.IsBefore(At(5), At(6)));
    list.Erase(At(2));
    EXPECT_EQ(list.OrderOf(At(4)), 2);
    EXPECT_EQ(list.OrderOf(At(2)), -1);
    list.Clear();
    list.PushBack(At(4));
    EXPECT_EQ(list.OrderOf(At(4)), 0);
    EXPECT_EQ(*list.Find(At(4)), At(4));
    EXPECT_TRUE(list.Find(At(5)) == list.End());
}

} // namespace
} // namespace Tarv
