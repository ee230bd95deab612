// The galaxy's index by id: whatever is added and taken out, in whatever
// order, each id finds the entity that holds it and nothing else, and an id
// that two entities hold (a loaded galaxy may carry one) finds the one added
// last, and neither entry outlives its entity.
#include "galaxy/EntityIndexes.h"

#include "entitytypes/definitions/FleetDef.h"
#include "support/PlainEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::PlainEntity;

class IdIndex : public testing::Test {
protected:
    Entity* Make(int32_t id)
    {
        entities.push_back(std::make_unique<PlainEntity>(definition, id));
        return entities.back().get();
    }

    FleetDef definition;
    std::vector<std::unique_ptr<PlainEntity>> entities;
    EntityIdIndex index;
};

// 300 entities; every third leaves, then every other of the rest from the
// back: what left is not found, what stays is, through every sweep of the
// table.
TEST_F(IdIndex, FindsWhatStaysThroughRemovals)
{
    for (int32_t id = 0; id < 300; ++id)
        index.Add(Make(id));
    std::vector<bool> held(300, true);
    for (int32_t id = 0; id < 300; id += 3) {
        index.Remove(entities[static_cast<size_t>(id)].get());
        held[static_cast<size_t>(id)] = false;
    }
    for (int32_t id = 299; id >= 0; id -= 2) {
        index.Remove(entities[static_cast<size_t>(id)].get());
        held[static_cast<size_t>(id)] = false;
    }
    for (int32_t id = 0; id < 300; ++id) {
        Entity* expected = held[static_cast<size_t>(id)] ? entities[static_cast<size_t>(id)].get() : nullptr;
        EXPECT_EQ(index.Find(id), expected) << id;
    }
    // An entity joining later with a new id is found too.
    Entity* late = Make(1000);
    index.Add(late);
    EXPECT_EQ(index.Find(1000), late);
    EXPECT_EQ(index.Find(999), nullptr);
}

TEST_F(IdIndex, ATwiceHeldIdFindsTheLastAddedAndEachLeavesItsOwnEntry)
{
    Entity* first = Make(7);
    Entity* second = Make(7);
    index.Add(Make(3));
    index.Add(first);
    index.Add(Make(9));
    index.Add(second);
    EXPECT_EQ(index.Find(7), second);
    // Taking out the other leaves the one found.
    index.Remove(first);
    EXPECT_EQ(index.Find(7), second);
    index.Remove(second);
    EXPECT_EQ(index.Find(7), nullptr);
    EXPECT_NE(index.Find(3), nullptr);
    EXPECT_NE(index.Find(9), nullptr);
}

} // namespace
} // namespace Tarv
