// What players know of orbit bodies, in a real galaxy: a star with two
// planets, one player's home, joined by a phase lane, and a third planet
// reached only by a wormhole. Entities are filed into every player's
// record as they arrive; detecting a body explores it (a colonisable planet
// the player has ships at is announced to it once); the computer player's
// view counts the planets it last saw each player own.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "foundation/math/FloatMath.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "player/knowledge/PlayerSensorInfo.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class Knowledge : public testing::Test {
protected:
    Knowledge()
    {
        scenario.PlaceTravellingPlayers(10);
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {100000.0f, 0.0f, 0.0f});
        near = scenario.PlacePlanet(u"PlanetTerran", *star, {-100000.0f, 0.0f, 0.0f});
        beyond = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 300000.0f});
        hole = scenario.PlacePlanet(u"PlanetWormhole", *star, {0.0f, 0.0f, -100000.0f});
        scenario.Connect(*home, *near);
        scenario.Connect(*hole, *beyond, PlanetConnectionType::Wormhole);
        home->GetIPlayerOwned()->SetPlayerIndex(0, false);
        scenario.PlayerAt(0).entities.homePlanet = home;
        scenario.Flush();
    }

    static PlayerOrbitBodyInfo& Record(Entity& body, int32_t player)
    {
        return *body.GetIOrbitBody()->Knowledge().GetPlayerInfo(player);
    }
    void Detect(Entity& body, int32_t player) { body.GetIOrbitBody()->Knowledge().RecordDetectionNow(player); }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* near = nullptr;
    Entity* beyond = nullptr;
    Entity* hole = nullptr;
};

// Each body keeps one record per player; a ship arriving is offered to all
// ten and only its owner's files it as its own, by kind.
TEST_F(Knowledge, ArrivalsAreFiledInTheirOwnersRecordOnly)
{
    EXPECT_EQ(home->GetIOrbitBody()->Knowledge().GetPlayerInfo(9)->playerIndex, 9);
    EXPECT_EQ(home->GetIOrbitBody()->Knowledge().GetPlayerInfo(10), nullptr);
    Entity* cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *near, {5000.0f, 0.0f, 0.0f}, 3);
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *near, {6000.0f, 0.0f, 0.0f}, 3);
    Entity* stray = scenario.PlaceShip(u"FrigateLancer", *near, {7000.0f, 0.0f, 0.0f}, -1);
    for (int32_t player = 0; player < 10; ++player) {
        const PlayerOrbitBodyInfo& record = Record(*near, player);
        const bool owner = player == 3;
        EXPECT_EQ(TestKit::IdsOf(record.ownedChildren),
                  owner ? (std::vector<int32_t>{cruiser->id, frigate->id}) : std::vector<int32_t>{});
        EXPECT_EQ(record.ownedCapitalShips.Count(), owner ? 1 : 0);
        EXPECT_EQ(record.ownedCapitalShipsAndFrigates.Count(), owner ? 2 : 0);
        // The owner's ships are its own attackable friends and everybody
        // else's attackable enemies; the unowned one is in no list.
        const std::vector<int32_t> ships{cruiser->id, frigate->id};
        EXPECT_EQ(TestKit::IdsOf(record.attackableEnemyChildren), owner ? std::vector<int32_t>{} : ships);
        EXPECT_EQ(TestKit::IdsOf(record.attackableFriendlyChildren), owner ? ships : std::vector<int32_t>{});
    }
    near->GetIParent()->RemoveChild(cruiser);
    EXPECT_EQ(TestKit::IdsOf(Record(*near, 3).ownedChildren), std::vector<int32_t>{frigate->id});
    EXPECT_EQ(Record(*near, 3).ownedCapitalShips.Count(), 0);
    // A change of owner files the ship anew at its body.
    stray->GetIPlayerOwned()->SetPlayerIndex(5, true);
    EXPECT_EQ(TestKit::IdsOf(Record(*near, 5).ownedChildren), std::vector<int32_t>{stray->id});
}

// The steering's one-look-up safe-well test answers as its two questions
// asked the long way, for indexes with and without a record and for
// detected enemy strength that does and does not deal damage.
TEST_F(Knowledge, KnowingNoHostileDamageIsARecordWithoutDamage)
{
    const OrbitBodyKnowledgeCallback& knowledge = near->GetIOrbitBody()->Knowledge();
    struct Case {
        int32_t player;
        int32_t attackType;
        float dps;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{{0, 0, 0.0f},   {1, 2, 3.5f},         {2, 8, -0.0f},  {3, 4, -1.0f},
                                  {4, 0, nan},    {5, 1, 1e-45f},       {9, 3, 1e30f},  {6, 5, 0.0f}};
    for (const Case& c : cases)
        Record(*near, c.player).lastDetectedFleetInfoOfEnemyEntities.dps[c.attackType] = c.dps;
    int32_t answeredYes = 0;
    for (const int32_t player : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 64, 1000}) {
        const bool longWay = knowledge.HasRecordFor(player) && !knowledge.KnowsHostileDamage(player);
        EXPECT_EQ(knowledge.KnowsNoHostileDamage(player), longWay) << player;
        answeredYes += longWay ? 1 : 0;
    }
    // Records 0, 2, 3, 4, 6 and 7 know no damage; 1, 5 and 9 do; -1, 10,
    // 64 and 1000 have none.
    EXPECT_EQ(answeredYes, 6);
}

// A frigate that can bomb planets is filed as a siege ship by its enemies.
// An entity that buffs make captured and invulnerable is nobody's
// attackable entity, though still its owner's own, and an alliance change
// that files every entity again keeps it out.
TEST_F(Knowledge, SiegeShipsAreFiledAndTheCapturedAreNobodysTarget)
{
    Entity* siege = scenario.PlaceShip(u"FrigateSiege", *near, {5000.0f, 0.0f, 0.0f}, 3);
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *near, {6000.0f, 0.0f, 0.0f}, 3);
    scenario.Flush();
    const PlayerOrbitBodyInfo& enemy = Record(*near, 0);
    const PlayerOrbitBodyInfo& owner = Record(*near, 3);
    EXPECT_EQ(TestKit::IdsOf(enemy.attackableEnemySiegeShips), std::vector<int32_t>{siege->id});
    EXPECT_TRUE(owner.attackableEnemySiegeShips.IsEmpty());

    EntityDefName captured(u"BuffCaptured");
    IBuffContainer& buffs = *siege->GetIBuffContainer();
    buffs.ApplyBuff(captured, lancer, GetEntityPlayer(*lancer), lancer, nullptr, 0, 0.0f, 0.0f);
    scenario.Flush();
    buffs.Update(0.0f);
    const std::vector<int32_t> others{lancer->id};
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(TestKit::IdsOf(enemy.attackableEnemyChildren), others);
        EXPECT_TRUE(enemy.attackableEnemySiegeShips.IsEmpty());
        EXPECT_EQ(TestKit::IdsOf(owner.attackableFriendlyChildren), others);
        // Filed again at the back as its state changed.
        EXPECT_EQ(TestKit::IdsOf(owner.ownedChildren), (std::vector<int32_t>{lancer->id, siege->id}));
        near->GetIOrbitBody()->Knowledge().RebuildAttackableLists();
    }
}

// Detected within the sensors' latest run: 0; 250 ticks before it: 2.5
// s; never explored: the largest float.
TEST_F(Knowledge, SecondsSinceDetection)
{
    EXPECT_EQ(Record(*near, 0).GetSecondsSinceDetection(), kLargestFloat);
    Detect(*near, 0);
    EXPECT_EQ(Record(*near, 0).GetSecondsSinceDetection(), 0.0f);
    for (int32_t i = 0; i < 250; ++i)
        scenario.Clock().EndTick();
    scenario.World().Sensors().lastUpdateFrame = 250;
    EXPECT_FLOAT_EQ(Record(*near, 0).GetSecondsSinceDetection(), 2.5f);
    EXPECT_EQ(Record(*near, 0).lastDetectedPlayerOwnerIndex, -1);
}

// The player's first look at its home planet says nothing; a colonisable
// planet where it has ships is announced once and counted as explored.
TEST_F(Knowledge, TheFirstDetectionOfAPlanetIsAnnouncedOnce)
{
    TestKit::RecordedGameEvents posted;
    Detect(*home, 0);
    EXPECT_TRUE(Record(*home, 0).isExplored);
    EXPECT_EQ(Record(*home, 0).lastDetectedPlayerOwnerIndex, 0);
    EXPECT_TRUE(posted.events.empty());
    EXPECT_EQ(scenario.PlayerAt(0).stats.playerMiscStats[PlayerMiscStat::PlanetsExplored], 0);

    // No ships of its own there: counted, not announced.
    Detect(*beyond, 0);
    EXPECT_EQ(scenario.PlayerAt(0).stats.playerMiscStats[PlayerMiscStat::PlanetsExplored], 1);
    EXPECT_TRUE(posted.events.empty());

    scenario.PlaceShip(u"FrigateLancer", *near, {5000.0f, 0.0f, 0.0f}, 0);
    Detect(*near, 0);
    Detect(*near, 0);
    ASSERT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(posted.events[0].type, GameEventType::NewPlanetDiscovered);
    EXPECT_EQ(posted.events[0].focusEntity, near);
    EXPECT_EQ(scenario.PlayerAt(0).stats.playerMiscStats[PlayerMiscStat::PlanetsExplored], 2);
    // Another player's look is its own; it is not the local player.
    scenario.PlaceShip(u"FrigateLancer", *near, {6000.0f, 0.0f, 0.0f}, 1);
    Detect(*near, 1);
    EXPECT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(scenario.PlayerAt(1).stats.playerMiscStats[PlayerMiscStat::PlanetsExplored], 1);
}

// A star is always on the map; a planet once explored, or when a phase
// lane joins it to a body the player has explored; a wormhole does not.
TEST_F(Knowledge, WhatIsRevealedOnTheMap)
{
    EXPECT_TRUE(Record(*star, 0).IsRevealedOnMap());
    EXPECT_FALSE(Record(*near, 0).IsRevealedOnMap());
    EXPECT_FALSE(Record(*beyond, 0).IsRevealedOnMap());
    Detect(*home, 0);
    Detect(*hole, 0);
    EXPECT_TRUE(Record(*near, 0).IsRevealedOnMap());
    EXPECT_FALSE(Record(*beyond, 0).IsRevealedOnMap());
    EXPECT_TRUE(Record(*hole, 0).IsRevealedOnMap());
}

// The computer player's view: the planets it last saw each player own, the
// star with most of its ships at its planets, and the opponents it has
// discovered among the lobby's players still in the game.
TEST_F(Knowledge, TheComputerPlayersViewOfTheOthers)
{
    AllPlayerSensorInfo& view = *scenario.PlayerAt(0).GetSensorInfo();
    view.SetPlayerCount(10);
    near->GetIPlayerOwned()->SetPlayerIndex(4, false);
    beyond->GetIPlayerOwned()->SetPlayerIndex(4, false);
    for (Entity* body : {home, near, beyond})
        Detect(*body, 0);
    scenario.PlaceShip(u"FrigateLancer", *near, {5000.0f, 0.0f, 0.0f}, 0);
    scenario.PlaceShip(u"CapitalShipCruiser", *home, {5000.0f, 0.0f, 0.0f}, 0);
    view.Update(scenario.World().EntitiesOfType(EntityType::Star), scenario.World().EntitiesOfType(EntityType::Planet));
    EXPECT_EQ(view.GetRecord(0)->ownedPlanetCount, 1);
    EXPECT_EQ(view.GetRecord(4)->ownedPlanetCount, 2);
    EXPECT_EQ(Record(*star, 0).starShipCount, 2);
    EXPECT_EQ(view.starWithMostShips, star);
    EXPECT_TRUE(view.GetRecord(4)->isDiscovered);
    EXPECT_FALSE(view.GetRecord(5)->isDiscovered);

    AllPlayerSensorInfo::SlotStatuses slots;
    for (int32_t i = 0; i < 10; ++i)
        slots[i] = 2;
    AllPlayerSensorInfo::DiscoveredOpponents opponents = view.ListDiscoveredOpponents(slots);
    ASSERT_EQ(opponents.count, 1);
    EXPECT_EQ(opponents.indices[0], 4);
    // Out of the game, or an empty slot: not listed.
    scenario.PlayerAt(4).victoryStatus = 2;
    EXPECT_EQ(view.ListDiscoveredOpponents(slots).count, 0);
    scenario.PlayerAt(4).victoryStatus = 0;
    slots[4] = 0;
    EXPECT_EQ(view.ListDiscoveredOpponents(slots).count, 0);
}

// A start the player has not explored gives nothing; from home, the first
// ring holding an attackable planet is the answer, and friendly planets end
// the search their way.
TEST_F(Knowledge, TheNearestAttackablePlanets)
{
    Entity& player = scenario.PlayerAt(0).Self();
    EntityList found;
    EXPECT_FALSE(FindNearestAttackablePlanets(&player, *home, found));
    Detect(*home, 0);
    EXPECT_FALSE(FindNearestAttackablePlanets(&player, *home, found));
    // Player 2 holds the neighbour, as player 0 last saw.
    near->GetIPlayerOwned()->SetPlayerIndex(2, false);
    Detect(*near, 0);
    EXPECT_TRUE(FindNearestAttackablePlanets(&player, *home, found));
    EXPECT_EQ(TestKit::IdsOf(found), std::vector<int32_t>{near->id});
    EXPECT_TRUE(IsPlanetAttackableExcludePirates(0).Test(*near));
    EXPECT_FALSE(IsPlanetAttackableOnlyPirates(0).Test(*near));
    // At peace with player 2, nothing is attackable and the search stops.
    scenario.Ally(0, 2, AllianceType::CeaseFire);
    found.Clear();
    EXPECT_FALSE(FindNearestAttackablePlanets(&player, *home, found));
    EXPECT_TRUE(IsPlanetFriendly(0).Test(*near));
    EXPECT_FALSE(IsPlanetNeutral(0).Test(*near));
    EXPECT_TRUE(IsPlanetEverColonizable(0).Test(*near));
    EXPECT_FALSE(IsPlanetEverColonizable(0).Test(*hole));
    EXPECT_TRUE(IsPlanetUnexplored(0).Test(*beyond));
}

} // namespace
} // namespace Tarv
