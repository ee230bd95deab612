// Who names what: each listed holder noted as naming an entity is visited
// once, in the list's order, whatever order the notes came in; a holder
// that left, or whose address another entity took, is not; an entity
// given back has no entries; and a holder naming the same entity again and
// again, among others, does not make the entries grow without end.
#include "galaxy/systems/NamedByIndex.h"

#include "entitytypes/definitions/FleetDef.h"
#include "support/PlainEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::PlainEntity;

class NamedBy : public testing::Test {
protected:
    NamedBy()
    {
        for (int32_t id = 0; id < 6; ++id) {
            entities.push_back(std::make_unique<PlainEntity>(definition, id));
            holders.PushBack(entities.back().get());
        }
        named = std::make_unique<PlainEntity>(definition, 100);
    }

    Entity& Holder(int32_t index) { return *entities[static_cast<size_t>(index)]; }
    std::vector<int32_t> Visited()
    {
        std::vector<int32_t> ids;
        index.ForEachHolder(named.get(), [&ids](Entity& holder) { ids.push_back(holder.id); });
        return ids;
    }

    FleetDef definition;
    std::vector<std::unique_ptr<PlainEntity>> entities;
    std::unique_ptr<PlainEntity> named;
    IndexedEntityList holders;
    NamedByIndex index{holders};
};

TEST_F(NamedBy, VisitsEachListedHolderOnceInTheListsOrder)
{
    struct Case {
        const char* name;
        std::vector<int32_t> notes;
        std::vector<int32_t> visited;
    };
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"one", {3}, {3}},
        {"backwards", {5, 2, 0}, {0, 2, 5}},
        {"repeated", {4, 1, 4, 4, 1}, {1, 4}},
        {"past a sweep", {5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 3}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        index.Clear();
        for (const int32_t holder : c.notes)
            index.Note(Holder(holder), named.get(), 0);
        EXPECT_EQ(Visited(), c.visited) << c.name;
    }
}

TEST_F(NamedBy, AHolderThatLeftOrWhoseAddressAnotherTookIsPassedOver)
{
    index.Note(Holder(1), named.get(), 0);
    index.Note(Holder(2), named.get(), 0);
    index.Note(Holder(4), named.get(), 0);
    holders.Erase(&Holder(2));
    // Another entity at holder 4's address: same address, a new id.
    Holder(4).id = 40;
    EXPECT_EQ(Visited(), (std::vector<int32_t>{1}));
}

TEST_F(NamedBy, AnEntityGivenBackHasNoEntries)
{
    index.Note(Holder(1), named.get(), 0);
    index.Drop(named.get());
    EXPECT_EQ(index.EntryCount(named.get()), 0);
    EXPECT_TRUE(Visited().empty());
    // Its address named anew starts afresh.
    index.Note(Holder(3), named.get(), 0);
    EXPECT_EQ(Visited(), (std::vector<int32_t>{3}));
}

TEST_F(NamedBy, NamingAgainAmongOthersKeepsTheEntriesBounded)
{
    for (int32_t round = 0; round < 1000; ++round)
        index.Note(Holder(round % 6), named.get(), 0);
    EXPECT_LE(index.EntryCount(named.get()), 16);
    EXPECT_EQ(Visited(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

// A holder made since the last additions joined is not listed yet; a sweep
// keeps it, and once it joins it is visited.
TEST_F(NamedBy, AHolderNotJoinedYetSurvivesASweep)
{
    PlainEntity late(definition, 50);
    index.Note(late, named.get(), 50);
    for (int32_t round = 0; round < 40; ++round)
        index.Note(Holder(round % 6), named.get(), 50);
    holders.PushBack(&late);
    EXPECT_EQ(Visited(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 50}));
}

// A visit may note more, for this entity or another, without losing its
// place.
TEST_F(NamedBy, AVisitMayNoteMore)
{
    PlainEntity other(definition, 101);
    for (int32_t holder = 0; holder < 6; ++holder)
        index.Note(Holder(holder), named.get(), 0);
    std::vector<int32_t> ids;
    index.ForEachHolder(named.get(), [&](Entity& holder) {
        ids.push_back(holder.id);
        index.Note(holder, &other, 0);
        index.Note(Holder(0), named.get(), 0);
        std::vector<int32_t> inner;
        index.ForEachHolder(&other, [&inner](Entity& h) { inner.push_back(h.id); });
        EXPECT_EQ(inner.size(), static_cast<size_t>(holder.id + 1));
    });
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

} // namespace
} // namespace Tarv
