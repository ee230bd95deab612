// The sensor system in a real galaxy of three players (0 the local one): a
// star S with planets P (held by player 1), Q (where player 0 has a
// frigate) and R (where player 1 has a frigate), and a cruiser of player 2
// in hyperspace toward R. The detection run (frame 0, then every 50)
// decides who detects what; one body every 10 frames then has its seers'
// knowledge refreshed.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "galaxy/systems/SensorSystem.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class Sensors : public testing::Test {
protected:
    Sensors()
    {
        scenario.PlaceTravellingPlayers(3);
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        p = scenario.PlacePlanet(u"PlanetTerran", *star, {100000.0f, 0.0f, 0.0f});
        q = scenario.PlacePlanet(u"PlanetTerran", *star, {-100000.0f, 0.0f, 0.0f});
        r = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 100000.0f});
        p->GetIPlayerOwned()->SetPlayerIndex(1, false);
        scout = scenario.PlaceShip(u"FrigateLancer", *q, {5000.0f, 0.0f, 0.0f}, 0);
        picket = scenario.PlaceShip(u"FrigateLancer", *r, {5000.0f, 0.0f, 0.0f}, 1);
        raider = scenario.PlaceShip(u"CapitalShipCruiser", *p, {5000.0f, 0.0f, 0.0f}, 2);
        scenario.Flush();
        scenario.World().Orbits().EnterHyperspace(raider, r);
        scenario.World().Start();
    }

    std::vector<int32_t> Detected(int32_t player)
    {
        return TestKit::IdsOf(scenario.PlayerAt(player).entities.detectedOrbitBodies);
    }
    std::vector<int32_t> Ships(int32_t player) { return TestKit::IdsOf(scenario.PlayerAt(player).entities.detectedShips); }
    // The research switch that shows every ship in hyperspace, as a level
    // of such research would set it.
    void GiveHyperspaceSight(int32_t player)
    {
        scenario.PlayerAt(player).research.SetCurrentTotal(ResearchBoolModifier::HyperspaceDetectionAnyJumps, true);
    }
    static PlayerOrbitBodyInfo& Record(Entity& body, int32_t player)
    {
        return *body.GetIOrbitBody()->Knowledge().GetPlayerInfo(player);
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* p = nullptr;
    Entity* q = nullptr;
    Entity* r = nullptr;
    Entity* scout = nullptr;
    Entity* picket = nullptr;
    Entity* raider = nullptr;
};

// A body is seen by its owner and by the owners of what is at it: the star
// by player 1, who holds P. Stars first, then planets, in list order.
TEST_F(Sensors, OwnersAndTheirShipsDetectBodies)
{
    scenario.RunTicks(1);
    EXPECT_EQ(Detected(0), std::vector<int32_t>{q->id});
    EXPECT_EQ(Detected(1), (std::vector<int32_t>{star->id, p->id, r->id}));
    EXPECT_EQ(Detected(2), std::vector<int32_t>{});
    EXPECT_EQ(Record(*q, 0).sensorSystemLastDetectedFrame, 0);
    EXPECT_EQ(Record(*p, 0).sensorSystemLastDetectedFrame, -1);
    // The raider's owner sees it in hyperspace; nobody else does.
    EXPECT_EQ(Ships(2), std::vector<int32_t>{raider->id});
    EXPECT_EQ(Ships(0), std::vector<int32_t>{});
    EXPECT_EQ(scenario.World().Sensors().lastUpdateFrame, 0);
    // The next run is at frame 50.
    scenario.PlayerAt(0).entities.detectedOrbitBodies.Clear();
    scenario.RunTicks(49);
    EXPECT_EQ(Detected(0), std::vector<int32_t>{});
    scenario.RunTicks(1);
    EXPECT_EQ(Detected(0), std::vector<int32_t>{q->id});
    EXPECT_EQ(scenario.World().Sensors().lastUpdateFrame, 50);
}

// Sharing sight inside an ally's territory shows the ally's own planets
// that the ally sees, not an enemy's planet where it has ships; sharing
// outside shows those too, and ships in hyperspace.
TEST_F(Sensors, SharedSightInsideAndOutsideTerritory)
{
    scenario.Ally(1, 2, AllianceType::InternalVision);
    scenario.RunTicks(1);
    EXPECT_EQ(Detected(2), std::vector<int32_t>{p->id});
    scenario.PlayerAt(2).alliance.SetAllianceStatus(1, AllianceType::InternalVision, false);
    scenario.Ally(1, 2, AllianceType::ExternalVision);
    scenario.PlayerAt(2).entities.detectedOrbitBodies.Clear();
    scenario.RunTicks(50);
    EXPECT_EQ(Detected(2), (std::vector<int32_t>{star->id, r->id}));
    // Player 0 sees ships in hyperspace by research; player 1 shares with
    // player 0 outside its territory.
    GiveHyperspaceSight(0);
    scenario.Ally(0, 1, AllianceType::ExternalVision);
    scenario.RunTicks(50);
    EXPECT_EQ(Ships(0), std::vector<int32_t>{raider->id});
    EXPECT_EQ(Ships(1), std::vector<int32_t>{raider->id});
}

// The local view shows what its player detects (the children of the
// bodies it sees) and the ships in hyperspace it sees; bodies explored
// earlier stay, without their children. Without a local player every
// spatial entity is visible.
TEST_F(Sensors, TheLocalViewsVisibleList)
{
    GiveHyperspaceSight(0);
    Record(*r, 0).isExplored = true;
    scenario.RunTicks(1);
    // The detected body is drawn itself, then its children.
    EXPECT_EQ(TestKit::IdsOf(scenario.World().Sensors().VisibleList()),
              (std::vector<int32_t>{q->id, scout->id, raider->id, r->id}));
    EXPECT_TRUE(scenario.World().Sensors().IsEntityVisibleToLocalPlayer(*scout));
    EXPECT_FALSE(scenario.World().Sensors().IsEntityVisibleToLocalPlayer(*picket));
    scenario.World().Players().localPlayerIndex = -1;
    scenario.RunTicks(50);
    EXPECT_EQ(scenario.World().Sensors().VisibleList().Count(), scenario.World().SpatialEntities().Count());
    EXPECT_TRUE(scenario.World().Sensors().IsEntityVisibleToLocalPlayer(*picket));
}

// What leaves the galaxy leaves the visible list before anyone looks at it
// again; the next run copies the spatial list afresh, in its order, with
// what joined since.
TEST_F(Sensors, TheVisibleListLosesWhatLeavesAndGainsWhatJoins)
{
    scenario.World().Players().localPlayerIndex = -1;
    scenario.RunTicks(1);
    SensorSystem& sensors = scenario.World().Sensors();
    EXPECT_TRUE(sensors.IsEntityInVisibleList(scout));
    const int32_t scoutId = scout->id;
    scenario.World().QueueEntityRemoval(scout);
    scenario.Flush();
    std::vector<int32_t> expected = TestKit::IdsOf(scenario.World().SpatialEntities());
    EXPECT_EQ(TestKit::IdsOf(sensors.VisibleList()), expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), scoutId), 0);
    // Another leaves, a ship joins; the list has the first and not the
    // second until the next run.
    scenario.World().QueueEntityRemoval(picket);
    Entity* late = scenario.PlaceShip(u"FrigateLancer", *q, {3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    EXPECT_FALSE(sensors.IsEntityInVisibleList(late));
    EXPECT_EQ(sensors.VisibleList().Count(), scenario.World().SpatialEntities().Count() - 1);
    scenario.RunTicks(50);
    EXPECT_EQ(TestKit::IdsOf(sensors.VisibleList()), TestKit::IdsOf(scenario.World().SpatialEntities()));
}

// One body every 10 frames (0, 10, 20, ...), in the order the bodies
// joined (S, P, Q, R): each player that sees it records what it sees.
TEST_F(Sensors, KnowledgeIsRefreshedOneBodyEveryTenFrames)
{
    scenario.RunTicks(11);
    EXPECT_TRUE(Record(*star, 1).isExplored);
    EXPECT_TRUE(Record(*p, 1).isExplored);
    EXPECT_FALSE(Record(*q, 0).isExplored);
    scenario.RunTicks(10);
    EXPECT_TRUE(Record(*q, 0).isExplored);
    EXPECT_FALSE(Record(*q, 1).isExplored);
    EXPECT_FALSE(Record(*r, 1).isExplored);
    scenario.RunTicks(10);
    EXPECT_TRUE(Record(*r, 1).isExplored);
    EXPECT_EQ(Record(*r, 1).lastDetectedPlayerOwnerIndex, -1);
}

} // namespace
} // namespace Tarv
