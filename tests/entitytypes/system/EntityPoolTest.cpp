/*
 * Makes and destroys entities through an EntityPool on top of a loaded EntitySystem, and checks
 * which types share a pool, how a full pool grows and which names are refused. The fixture loads
 * the game data first and then sets up the pools; a test creates entities by definition name and
 * must destroy them itself. Teardown releases the pools, clears the system and then expects no
 * entity alive, so a forgotten one fails its test there.
 */
#include "entitytypes/system/EntityPool.h"

#include "support/FakeEntities.h"
#include "entitytypes/system/EntitySystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using TestKit::FakeEntity;
using TestKit::ReportCapture;

class EntityPoolTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestKit::LoadFakeGame(system);
        pool.InitPools();
    }
    // The pools go before the definitions their entities are made from. Live entities are counted
    // last, because the system's prototypes count too until Clear.
    void TearDown() override
    {
        pool.ReleasePools();
        system.Clear();
        SetEntitySystem(nullptr);
        EXPECT_EQ(FakeEntity::liveCount, 0);
    }

    // The reference is new on each call and carries no cached index, so creation has to look the
    // name up.
    Entity* Create(std::u16string_view name)
    {
        EntityDefName reference(name);
        return pool.CreateEntity(reference);
    }

    // Declared before the pool and therefore destroyed after it.
    EntitySystem system{TestKit::FakeClassTable()};
    EntityPool pool{TestKit::FakeClassTable()};
};

// The shell pool holds 25: the 26th shell opens a second block of 25, and
// a shell freed there is the next one made.
TEST_F(EntityPoolTest, GrowsByABlockOnceAPoolIsFull)
{
    const Pool* shells = pool.PoolOf(EntityType::CannonShell);
    ASSERT_NE(shells, nullptr);
    EXPECT_EQ(shells->Capacity(), 25);
    std::vector<Entity*> made;
    for (int32_t i = 0; i < 26; ++i)
        made.push_back(Create(u"CannonShellA"));
    EXPECT_EQ(shells->Used(), 26);
    EXPECT_EQ(shells->Capacity(), 50);
    // Growing by a block does not count as overflow.
    EXPECT_EQ(shells->OverflowCount(), 0);
    EXPECT_TRUE(shells->Contains(made.back()));
    // The first shell is still found after the second block was added, so growing keeps the old
    // block in use.
    EXPECT_TRUE(shells->Contains(made.front()));

    Entity* const last = made.back();
    pool.DestroyEntity(last);
    EXPECT_EQ(shells->Used(), 25);
    made.back() = Create(u"CannonShellA");
    // Only the addresses are compared; the freed shell is not read.
    EXPECT_EQ(made.back(), last);
    for (Entity* shell : made)
        pool.DestroyEntity(shell);
    EXPECT_EQ(shells->Used(), 0);
    // Blocks stay with the pool once every shell is gone, so capacity does not shrink back to 25.
    EXPECT_EQ(shells->Capacity(), 50);
}

TEST_F(EntityPoolTest, MakesEntitiesOutsideAnyGalaxy)
{
    Entity* shell = Create(u"cannonshella");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->galaxy, nullptr);
    EXPECT_EQ(shell->id, -1);
    // The lower-case name finds the definition, which keeps its own spelling.
    EXPECT_EQ(shell->definition->name.View(), u"CannonShellA");
    // Counting what was made is the caller's part.
    EXPECT_EQ(shell->definition->createdCount, 0);
    pool.DestroyEntity(shell);
}

TEST_F(EntityPoolTest, SharesOnePoolAmongTheMissionsAndAmongTheModules)
{
    const Pool* missions = pool.PoolOf(EntityType::MissionAttackPlanet);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions, pool.PoolOf(EntityType::MissionRaid));
    EXPECT_EQ(missions->Capacity(), 1000);
    EXPECT_EQ(pool.PoolOf(EntityType::PlanetModuleStandard), pool.PoolOf(EntityType::PlanetModuleWeaponDefense));
    EXPECT_NE(pool.PoolOf(EntityType::PlanetModuleStandard), missions);

    Entity* attack = Create(u"MissionAttack");
    Entity* raid = Create(u"MissionRaid");
    EXPECT_EQ(missions->Used(), 2);
    EXPECT_TRUE(missions->Contains(attack));
    EXPECT_TRUE(missions->Contains(raid));
    pool.DestroyEntity(attack);
    pool.DestroyEntity(raid);
    EXPECT_EQ(missions->Used(), 0);
}

TEST_F(EntityPoolTest, MakesPlanetsPlayersResearchAndStarsOnTheHeap)
{
    // No pool for a type means that its entities are made one by one on the heap.
    for (EntityType type : {EntityType::Planet, EntityType::Player, EntityType::ResearchSubject, EntityType::Star})
        EXPECT_EQ(pool.PoolOf(type), nullptr);
    // Loading has already made prototypes, so the test counts from here and not from 0.
    const int32_t alive = FakeEntity::liveCount;
    Entity* planet = Create(u"PlanetTerran");
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(FakeEntity::liveCount, alive + 1);
    pool.DestroyEntity(planet);
    EXPECT_EQ(FakeEntity::liveCount, alive);
    // Destroying null must be accepted and do nothing.
    pool.DestroyEntity(nullptr);
}

TEST_F(EntityPoolTest, RefusesNamesThatNameNoLoadedDefinition)
{
    ReportCapture capture;
    // An empty name means no entity was asked for: null, but no report.
    EXPECT_EQ(Create(u""), nullptr);
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(Create(u"Nowhere"), nullptr);
    EXPECT_EQ(Create(u"BadType"), nullptr);
    EntityDefName stale(u"CannonShellA");
    // The name is good, but the index lies beyond the manifest. The index decides and there is no
    // second search by name, so the reference is refused.
    stale.defIndex = 1000;
    EXPECT_EQ(pool.CreateEntity(stale), nullptr);
    EXPECT_EQ(capture.Messages(), (std::vector<std::u16string>{u"Entity Ref not found: Nowhere\n",
                                                               u"Entity Ref not found: BadType\n",
                                                               u"Entity Ref not found: CannonShellA\n"}));
}

TEST(EntityPool, MakesNothingWithoutAnEntitySystemOrAnEntityClass)
{
    // Stands apart from the fixture: no game data is loaded and no pools are set up. The two
    // module types have no entity class, so they have no pool.
    EntityPool pool;
    EntityDefName name(u"Weapon");
    EXPECT_EQ(pool.CreateEntity(name), nullptr);
    EXPECT_EQ(pool.PoolOf(EntityType::PlanetModuleUserAbilityModule), nullptr);
    EXPECT_EQ(pool.PoolOf(EntityType::PlanetModuleSpaceMine), nullptr);
}

} // namespace
} // namespace Tarv
