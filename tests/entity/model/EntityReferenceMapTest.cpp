// The reference map of one saved-game read, and the orderings of entity
// lists that saved games and checksums rely on.
#include "entity/model/EntityLists.h"
#include "entity/model/EntityUIDMap.h"

#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"
#include "support/PlainEntity.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Tarv {
namespace {

using TestKit::PlainEntity;

class EntityReferenceMap : public testing::Test {
protected:
    ~EntityReferenceMap() override { DestroyEntityUIDMap(); }

    FleetDef definition;
    PlainEntity first{definition, 4};
    PlainEntity second{definition, 9};
    PlainEntity twin{definition, 4};
};

// References are queued before their entities are registered (a forward
// reference), after them, for -1 and for an id nobody has.
TEST_F(EntityReferenceMap, ResolvesEveryQueuedSlotOnceTheReadIsDone)
{
    EntityUIDMap& map = CreateEntityUIDMap();
    EXPECT_EQ(GetEntityUIDMap(), &map);
    Entity* forward = &twin;
    Entity* none = &twin;
    Entity* missing = &twin;
    map.QueueFixUp(&forward, 9);
    map.QueueFixUp(&none, -1);
    map.Register(&first, 4);
    map.Register(&second, 9);
    map.Register(&twin, 4); // a second entity under an id: the first wins
    Entity* backward = nullptr;
    map.QueueFixUp(&backward, 4);
    map.QueueFixUp(&missing, 77);
    map.ResolveFixups();
    EXPECT_EQ(forward, &second);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(backward, &first);
    EXPECT_EQ(missing, nullptr);

    DestroyEntityUIDMap();
    EXPECT_EQ(GetEntityUIDMap(), nullptr);
    // A second read starts with nothing of the first.
    EntityUIDMap& again = CreateEntityUIDMap();
    EXPECT_EQ(again.Registered().Count(), 1);
    EXPECT_EQ(again.Fixups().Count(), 0);
    // and resolves against its own entities alone: the first read's 9 and
    // 4 name nothing until registered again.
    Entity* stale = &twin;
    Entity* noneAgain = &twin;
    Entity* fresh = nullptr;
    again.QueueFixUp(&stale, 9);
    again.QueueFixUp(&noneAgain, -1);
    again.Register(&twin, 4);
    again.QueueFixUp(&fresh, 4);
    again.ResolveFixups();
    EXPECT_EQ(stale, nullptr);
    EXPECT_EQ(noneAgain, nullptr);
    EXPECT_EQ(fresh, &twin);
}

// Whatever the ids (a galaxy's, from 0; far apart, or below -1, as a
// damaged save may hold them), each slot gets the first entity registered
// under its id, and null for an id nobody has.
TEST_F(EntityReferenceMap, ResolvesAnyIdsToTheFirstEntityRegisteredUnderThem)
{
    struct Ids {
        int32_t shared;
        int32_t other;
        int32_t unknown;
    };
    const Ids table[] = {
        {0, 1, 2},
        {4, 9, 77},
        {5, 2'000'000'000, 6},
        {-7, 3, -8},
        {std::numeric_limits<int32_t>::max(), 0, 1},
    };
    for (const Ids& ids : table) {
        SCOPED_TRACE(testing::Message() << ids.shared << " " << ids.other);
        EntityUIDMap& map = CreateEntityUIDMap();
        Entity* slots[5] = {nullptr, nullptr, &twin, &twin, &twin};
        map.QueueFixUp(&slots[0], ids.shared);
        map.Register(&first, ids.shared);
        map.Register(&twin, ids.shared);
        map.Register(&second, ids.other);
        map.QueueFixUp(&slots[1], ids.other);
        map.QueueFixUp(&slots[2], -1);
        map.QueueFixUp(&slots[3], ids.unknown);
        map.QueueFixUp(&slots[4], std::numeric_limits<int32_t>::min());
        map.ResolveFixups();
        EXPECT_EQ(slots[0], &first);
        EXPECT_EQ(slots[1], &second);
        EXPECT_EQ(slots[2], nullptr);
        EXPECT_EQ(slots[3], nullptr);
        EXPECT_EQ(slots[4], nullptr);
        DestroyEntityUIDMap();
    }
}

TEST(EntityLists, SortByIdIsStable)
{
    FleetDef definition;
    PlainEntity seven(definition, 7);
    PlainEntity threeA(definition, 3);
    PlainEntity threeB(definition, 3);
    PlainEntity nine(definition, 9);
    EntityList list;
    for (Entity* entity : {static_cast<Entity*>(&seven), static_cast<Entity*>(&threeA),
                           static_cast<Entity*>(&threeB), static_cast<Entity*>(&nine)})
        list.PushBack(entity);
    SortEntityListById(list);
    std::vector<Entity*> order(list.begin(), list.end());
    EXPECT_EQ(order, (std::vector<Entity*>{&threeA, &threeB, &seven, &nine}));
    EXPECT_EQ(SumEntityIds(list), 22);

    EntityList empty;
    SortEntityListById(empty);
    EXPECT_EQ(SumEntityIds(empty), 0);
    EntityList withNull;
    withNull.PushBack(nullptr);
    withNull.PushBack(&nine);
    EXPECT_EQ(SumEntityIds(withNull), 9);
}

// Names equal by index when both are resolved, else by exact text.
TEST(EntityLists, FindsTheFirstEqualName)
{
    EntityDefName names[3] = {EntityDefName(u"Alpha"), EntityDefName(u"Beta"), EntityDefName(u"Beta")};
    names[1].defIndex = 4;
    names[2].defIndex = 5;
    EntityDefName beta(u"Beta");
    EXPECT_EQ(FindEntityDefName(names, names + 3, beta), names + 1);
    beta.defIndex = 5;
    EXPECT_EQ(FindEntityDefName(names, names + 3, beta), names + 2);
    EXPECT_EQ(FindEntityDefName(names, names + 3, EntityDefName(u"beta")), names + 3);
}

} // namespace
} // namespace Tarv
