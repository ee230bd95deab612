// A computer player in a small hand-built galaxy: its AI update plans the
// missions its Parts give on the tick the player's turn comes round, and
// the forces at a planet react to siege ships whoever owns them.
#include "ai/missions/MissionManagement.h"
#include "ai/player/ComputerPlayer.h"
#include "ai/player/ComputerPlayers.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/DebugAISwitches.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IMissionKinds.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/state/IPlanet.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kHuman = 0;
constexpr int32_t kComputer = 1;

// One star, the computer's home planet and a frontier planet joined by a
// lane; ten players (slot 0 a human, the others the computer).
class ComputerWorld : public testing::Test {
protected:
    ComputerWorld()
    {
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kStar);
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        frontier = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        scenario.Connect(*home, *frontier);
        scenario.Flush();
        scenario.World().Start();
        Settle(*home, kComputer);
        ai = std::make_unique<ComputerPlayers>(scenario.World());
    }

    void Settle(Entity& planet, int32_t player)
    {
        planet.GetIPlanet()->BeginColonizing(player, 0.0f);
        planet.GetIPlanet()->Colonize(false);
        scenario.Flush();
    }

    void Explore(Entity& body, int32_t player) { body.GetIOrbitBody()->Knowledge().RecordDetectionNow(player); }

    PlayerFacet& Computer() { return scenario.PlayerAt(kComputer); }
    MissionManagement Missions() { return MissionManagement(Computer().Self()); }

    std::vector<Entity*> MissionsOfType(MissionType type)
    {
        EntityList found;
        Missions().CollectMissionsOfType(found, type);
        return std::vector<Entity*>(found.begin(), found.end());
    }

    // Runs tick by tick until the computer's missions change; the tick
    // they did, or -1 within the limit.
    int32_t RunUntilPlanned(int32_t limit)
    {
        for (int32_t tick = 1; tick <= limit; ++tick) {
            scenario.RunTicks(1);
            if (!Computer().ai.missionList.missions.IsEmpty())
                return tick;
        }
        return -1;
    }

    GalaxyScenario scenario;
    std::unique_ptr<ComputerPlayers> ai;
    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* frontier = nullptr;
};

// Ten players share the all-players stagger of 1,000 frames: one player's
// AI every 100 frames (the carry of 0.01 a frame reaches 1 on the 100th),
// the computer (second in the list) on the second visit: the 201st tick
// run. Owning one planet it keeps two Explore missions, and the
// mission's scout sets out to explore at once.
TEST_F(ComputerWorld, AnUnexploredNeighbourGetsAScoutOnThePlannersTick)
{
    Explore(*home, kComputer);
    Entity* scout = scenario.PlaceBuiltShip(u"FrigatePicket", *home, {4000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    const int32_t planned = RunUntilPlanned(400);
    EXPECT_EQ(planned, 201);
    const std::vector<Entity*> explorers = MissionsOfType(MissionType::Explore);
    ASSERT_EQ(explorers.size(), 2u);
    EXPECT_EQ(scout->GetIMissionRosterMember()->GetMission(), explorers.front());
    EXPECT_EQ(scout->GetIOrder()->GetCurrentOrderKind(), OrderKind::kExplore);
}

// The frontier is explored and colonisable, the player has the means and a
// colony ship: the planner starts one Colonize mission on it (priority 15).
TEST_F(ComputerWorld, AColonisablePlanetInReachGetsAColoniseMission)
{
    Explore(*home, kComputer);
    Explore(*frontier, kComputer);
    scenario.PlaceBuiltShip(u"FrigateColony", *home, {4000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    ASSERT_GT(RunUntilPlanned(400), 0);
    const std::vector<Entity*> colonise = MissionsOfType(MissionType::Colonize);
    ASSERT_EQ(colonise.size(), 1u);
    EXPECT_EQ(colonise.front()->GetIMission()->target, frontier);
    EXPECT_EQ(colonise.front()->GetIMission()->priority, 15.0f);
}

// Enemy frigates at the computer's home: the DefendPlanet objective plans
// an attack mission of priority 15 on it, and the mission enlists the
// computer's warships at the frontier next door.
TEST_F(ComputerWorld, APlanetUnderAttackGathersTheShipsNearbyToDefendIt)
{
    Explore(*home, kComputer);
    Explore(*frontier, kComputer);
    Entity* guard = scenario.PlaceBuiltShip(u"FrigateLancer", *frontier, {4000.0f, 0.0f, 0.0f}, kComputer);
    Entity* second = scenario.PlaceBuiltShip(u"FrigateLancer", *frontier, {4500.0f, 0.0f, 0.0f}, kComputer);
    for (float x : {6000.0f, 6500.0f})
        scenario.PlaceBuiltShip(u"FrigateLancer", *home, {x, 0.0f, 0.0f}, kHuman);
    scenario.Flush();
    ASSERT_GT(RunUntilPlanned(400), 0);
    Entity* defence = Missions().FindMissionByTypeAndTarget(home, MissionType::AttackPlanet);
    ASSERT_NE(defence, nullptr);
    EXPECT_EQ(defence->GetIMissionAttackPlanet()->attackType, AttackObjective::kDefendPlanet);
    EXPECT_EQ(defence->GetIMission()->priority, 15.0f);
    // Its roster forms at its next updates.
    scenario.RunTicks(2000);
    defence = Missions().FindMissionByTypeAndTarget(home, MissionType::AttackPlanet);
    ASSERT_NE(defence, nullptr);
    const EntityList& roster = defence->GetIMission()->roster;
    EXPECT_TRUE(roster.Contains(guard) || roster.Contains(second));
}

// The owner's ship at a planet besieged by an enemy siege frigate turns on
// it with an automatic attack, whoever the owner is (here the human;
// slot 2 stands open and plans nothing).
TEST_F(ComputerWorld, ThePlanetsForcesTurnOnASiegeShip)
{
    constexpr int32_t kBesieger = 2;
    Settle(*frontier, kHuman);
    Explore(*frontier, kHuman);
    Entity* guard = scenario.PlaceBuiltShip(u"FrigateLancer", *frontier, {4000.0f, 0.0f, 0.0f}, kHuman);
    guard->GetIAttacker()->autoAttackEnabled = true;
    Entity* siege = scenario.PlaceBuiltShip(u"FrigateSiege", *frontier, {4300.0f, 0.0f, 0.0f}, kBesieger);
    scenario.Flush();
    // The sensors list the siege ship; the planets' stagger (one planet
    // every 5 frames) comes to the frontier within 200 ticks.
    scenario.RunTicks(200);
    const PlayerOrbitBodyInfo* record = frontier->GetIOrbitBody()->Knowledge().GetPlayerInfo(kHuman);
    ASSERT_TRUE(record->attackableEnemySiegeShips.Contains(siege));
    // An automatic attack order on it.
    EXPECT_EQ(guard->GetIOrder()->GetCurrentOrderKind(), OrderKind::kAttackAuto);
    EXPECT_EQ(guard->GetIOrder()->GetFinalTarget(), siege);
}

// With "AI Disabled" the player keeps no missions and its ships get their
// auto-attack back.
TEST_F(ComputerWorld, WithTheAIDisabledNoMissionIsKept)
{
    Explore(*home, kComputer);
    Entity* ship = scenario.PlaceBuiltShip(u"FrigatePicket", *home, {4000.0f, 0.0f, 0.0f}, kComputer);
    scenario.Flush();
    ASSERT_GT(RunUntilPlanned(400), 0);
    ship->GetIAttacker()->autoAttackRange = AutoAttackRangeType::None;
    GetDebugAISwitches().aiDisabled = true;
    scenario.RunTicks(1000);
    GetDebugAISwitches().aiDisabled = false;
    EXPECT_TRUE(Computer().ai.missionList.missions.IsEmpty());
    EXPECT_EQ(ship->GetIAttacker()->autoAttackRange, AutoAttackRangeType::GravityWell);
}

// Styles: the lobby's choice stands; Random takes the offset drawn at the
// start modulo five, 0 becoming Aggressive.
TEST_F(ComputerWorld, TheStyleComesFromTheLobbyOrTheDrawnOffset)
{
    struct Case {
        int32_t lobby;
        int32_t offset;
        AIStyle style;
    };
    const Case cases[] = {{0, 0, AIStyle::Aggressive}, {0, 5, AIStyle::Aggressive}, {0, 1, AIStyle::Aggressive},
                          {0, 2, AIStyle::Defensive},  {0, 3, AIStyle::Research},   {0, 4, AIStyle::Economic},
                          {3, 2, AIStyle::Research}};
    for (const Case& c : cases) {
        Computer().GetSetupSlot()->aiStyle = c.lobby;
        Computer().ai.aiStyleRandomOffset = c.offset;
        EXPECT_EQ(ComputerPlayer(Computer()).GetStyle(), c.style) << c.lobby << " " << c.offset;
    }
}

} // namespace
} // namespace Tarv
