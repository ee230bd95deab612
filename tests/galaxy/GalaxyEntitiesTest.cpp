// Entities joining and leaving the galaxy: ids, the deferred additions and
// removals and their flushes, look-ups by id, Clear, and the star field's
// centre and radius.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "support/AllocationCounter.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::IdsOf;

// Records the order entities are given back in, and lets a test act then.
class ReleaseLog final : public GalaxyObserver {
public:
    void OnEntityReleased(Entity& entity) override
    {
        types.push_back(entity.definition->entityType);
        ids.push_back(entity.id);
        if (onRelease)
            onRelease(entity);
    }
    std::vector<EntityType> types;
    std::vector<int32_t> ids;
    std::function<void(Entity&)> onRelease;
};

class GalaxyEntities : public testing::Test {
protected:
    GalaxyScenario scenario;
    Galaxy& galaxy = scenario.World();
};

TEST_F(GalaxyEntities, IdsGrowByOneAndEntitiesJoinAtTheFlush)
{
    // A star's four pip clouds take the ids after it.
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    Entity* asteroid = scenario.PlaceAt(u"ResourceAsteroidMetal", *star, {10.0f, 0.0f, 0.0f});
    EXPECT_EQ(star->id, 0);
    EXPECT_EQ(asteroid->id, 5);
    EXPECT_EQ(star->galaxy, &galaxy);
    EXPECT_EQ(galaxy.NextEntityID(), 6);
    EXPECT_EQ(star->definition->createdCount, 1);
    // Pending: in no list and not found by id.
    EXPECT_EQ(galaxy.FindEntityByID(0), nullptr);
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::Star).IsEmpty());
    EXPECT_EQ(IdsOf(galaxy.PendingAdds()), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

    galaxy.FlushPendingAdds();
    EXPECT_EQ(galaxy.FindEntityByID(0), star);
    EXPECT_EQ(galaxy.FindEntityByID(5), asteroid);
    EXPECT_EQ(galaxy.FindEntityByID(6), nullptr);
    EXPECT_EQ(IdsOf(galaxy.EntitiesOfType(EntityType::Star)), std::vector<int32_t>{0});
    EXPECT_EQ(IdsOf(galaxy.SpatialEntities()), (std::vector<int32_t>{0, 5}));
    EXPECT_TRUE(galaxy.PendingAdds().IsEmpty());
}

TEST_F(GalaxyEntities, AQueuedEntityIsNoLongerFoundButLivesUntilTheFlush)
{
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    Entity* asteroid = scenario.PlaceAt(u"ResourceAsteroidMetal", *star, {});
    scenario.Flush();
    galaxy.QueueEntityRemoval(asteroid);
    galaxy.QueueEntityRemoval(asteroid);
    EXPECT_EQ(IdsOf(galaxy.PendingRemovals()), std::vector<int32_t>{5});
    EXPECT_TRUE(galaxy.IsEntityPendingRemoval(asteroid));
    EXPECT_EQ(galaxy.FindEntityByID(5), nullptr);
    EXPECT_EQ(galaxy.EntitiesOfType(EntityType::ResourceAsteroid).Count(), 1);
    EXPECT_EQ(star->GetIParent()->Children().Count(), 1);

    ReleaseLog log;
    galaxy.SetObserver(&log);
    galaxy.FlushPendingRemovals();
    EXPECT_EQ(log.ids, std::vector<int32_t>{5});
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::ResourceAsteroid).IsEmpty());
    // Leaving, the child left its parent.
    EXPECT_TRUE(star->GetIParent()->Children().IsEmpty());
    EXPECT_EQ(IdsOf(galaxy.SpatialEntities()), std::vector<int32_t>{0});
    galaxy.SetObserver(nullptr);
}

// Created and queued before the flushes of one tick end: it joins, then
// leaves.
TEST_F(GalaxyEntities, CreatedAndQueuedInOneTickJoinsAndLeaves)
{
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    galaxy.QueueEntityRemoval(star);
    ReleaseLog log;
    galaxy.SetObserver(&log);
    scenario.Flush();
    // Its pip clouds go with it.
    EXPECT_EQ(log.ids, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::Star).IsEmpty());
    EXPECT_TRUE(galaxy.SpatialEntities().IsEmpty());
    galaxy.SetObserver(nullptr);
}

// What a release queues is served by the same flush; an entity queued
// again as it goes is not released twice.
TEST_F(GalaxyEntities, ARemovalQueuedByAReleaseGoesInTheSameFlush)
{
    Entity* first = scenario.PlaceStar(u"StarYellow", {});
    Entity* second = scenario.PlaceStar(u"StarYellow", {});
    scenario.Flush();
    ReleaseLog log;
    log.onRelease = [&](Entity& entity) {
        galaxy.QueueEntityRemoval(&entity);
        if (&entity == first)
            galaxy.QueueEntityRemoval(second);
    };
    galaxy.SetObserver(&log);
    galaxy.QueueEntityRemoval(first);
    galaxy.FlushPendingRemovals();
    // Each star with its four pip clouds.
    EXPECT_EQ(log.ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(galaxy.PendingRemovals().IsEmpty());
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::Star).IsEmpty());
    galaxy.SetObserver(nullptr);
}

// A galaxy given its room in a loading step takes removals without
// allocating: its registers, the naming indexes' scratch and the damage
// records' spare rooms keep a place for what leaves, however many leave in
// one flush (more ships than the rooms made with the first record).
TEST_F(GalaxyEntities, AReservedGalaxyRemovesShipsWithoutAllocating)
{
    constexpr int32_t kShips = 400;
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {100000.0f, 0.0f, 0.0f});
    std::vector<Entity*> ships;
    for (int32_t i = 0; i < kShips; ++i)
        ships.push_back(scenario.PlaceAt(i % 2 == 0 ? u"CapitalShipCruiser" : u"FrigateLancer", *planet,
                                         {static_cast<float>(i) * 50.0f, 0.0f, 4000.0f}));
    scenario.Flush();
    // What a process makes once, at its first removal, is made before the
    // count: the test holds alone as after any other.
    galaxy.QueueEntityRemoval(ships.back());
    galaxy.FlushPendingRemovals();
    ships.pop_back();
    galaxy.ReserveForPools();
    for (Entity* ship : ships)
        galaxy.QueueEntityRemoval(ship);

    const int64_t allocationsBefore = TestKit::AllocationCount();
    galaxy.FlushPendingRemovals();
    if (TestKit::CountsAllocations()) {
        EXPECT_EQ(TestKit::AllocationCount(), allocationsBefore);
    }
    EXPECT_TRUE(galaxy.PendingRemovals().IsEmpty());
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::CapitalShip).IsEmpty());
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::Frigate).IsEmpty());
}

// Types go in the order that takes what is spawned and what moves before
// what it stands at; ids start again at 0.
TEST_F(GalaxyEntities, ClearRemovesTypeByTypeAndRestartsIds)
{
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    scenario.PlaceAt(u"ResourceAsteroidMetal", *star, {});
    scenario.Create(u"PlanetBonusCrystalCaves");
    scenario.Create(u"PlanetConnection");
    scenario.Create(u"PipCloudFriendlyShips");
    scenario.Flush();
    Entity* debris = scenario.SpawnDebris(*star, *star, u"DebrisChunk");
    ASSERT_NE(debris, nullptr);
    galaxy.Start();
    ASSERT_TRUE(galaxy.IsSimulating());

    ReleaseLog log;
    galaxy.SetObserver(&log);
    galaxy.Clear();
    EXPECT_EQ(log.types,
              (std::vector<EntityType>{EntityType::Debris, EntityType::PlanetConnection,
                                       EntityType::ResourceAsteroid, EntityType::Star, EntityType::PipCloud,
                                       EntityType::PipCloud, EntityType::PipCloud, EntityType::PipCloud,
                                       EntityType::PipCloud, EntityType::PlanetBonus}));
    EXPECT_FALSE(galaxy.IsSimulating());
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        EXPECT_TRUE(galaxy.EntitiesOfType(static_cast<EntityType>(type)).IsEmpty()) << type;
    EXPECT_TRUE(galaxy.SpatialEntities().IsEmpty());
    EXPECT_TRUE(galaxy.Debris().Updater().Entities().IsEmpty());
    galaxy.SetObserver(nullptr);
    EXPECT_EQ(scenario.Create(u"StarYellow")->id, 0);
}

// The index answers as the scan of the lists would, the pending ones
// included; after a removal and with many entities.
TEST_F(GalaxyEntities, FindByIdAnswersAsTheScan)
{
    std::vector<Entity*> made;
    for (int32_t i = 0; i < 200; ++i)
        made.push_back(scenario.Create(i % 2 ? u"PlanetBonusCrystalCaves" : u"PlanetConnection"));
    scenario.Flush();
    galaxy.QueueEntityRemoval(made[50]);
    scenario.Flush();
    galaxy.QueueEntityRemoval(made[60]);
    Entity* pending = scenario.Create(u"PlanetConnection");
    for (int32_t id = -1; id <= 201; ++id) {
        Entity* expected = (id >= 0 && id < 200 && id != 50 && id != 60) ? made[static_cast<size_t>(id)] : nullptr;
        EXPECT_EQ(galaxy.FindEntityByID(id), expected) << id;
    }
    EXPECT_EQ(pending->id, 200);
}

TEST_F(GalaxyEntities, CentreAndRadiusOfTheStarField)
{
    galaxy.ComputeCenterAndSpatialRadius();
    EXPECT_EQ(galaxy.SpatialRadius(), 0.0f);
    // Two stars 100000 units apart across a sector boundary: the centre lies
    // half way, and the radius reaches each star's surface (a mesh radius of
    // 5000, half as much again for a star).
    scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {90000.0f, 0.0f, 0.0f}));
    scenario.PlaceStar(u"StarYellow", GalaxyPosition(1, 0, 0, {90000.0f, 0.0f, 0.0f}));
    scenario.Flush();
    galaxy.ComputeCenterAndSpatialRadius();
    EXPECT_EQ(galaxy.Center(), GalaxyPosition(1, 0, 0, {40000.0f, 0.0f, 0.0f}));
    EXPECT_EQ(galaxy.SpatialRadius(), 50000.0f + 7500.0f);
}

TEST_F(GalaxyEntities, ClosestOfAListAndTheTypeCounts)
{
    Entity* near = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {100.0f, 0.0f, 0.0f}));
    Entity* far = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {300.0f, 0.0f, 0.0f}));
    Entity* tie = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {-100.0f, 0.0f, 0.0f}));
    scenario.Flush();
    const EntityList& stars = galaxy.EntitiesOfType(EntityType::Star);
    EXPECT_EQ(galaxy.FindClosestEntityInList(stars, GalaxyPosition()), near);
    EXPECT_EQ(galaxy.FindClosestEntityInList(stars, GalaxyPosition(0, 0, 0, {250.0f, 0.0f, 0.0f})), far);
    EXPECT_EQ(galaxy.FindClosestEntityInList(EntityList(), GalaxyPosition()), nullptr);
    (void)tie;

    DebugTextRender::StringList lines;
    galaxy.DebugPrintTypeCounts(lines);
    ASSERT_EQ(lines.Count(), kEntityTypeCount);
    EXPECT_EQ(lines[0].text.View(), u"Type: Ability | Count: 0");
    EXPECT_EQ(lines[TypeIndex(EntityType::Star)].text.View(), u"Type: Star | Count: 3");
}

} // namespace
} // namespace Tarv
