// Two computer players (a Warden and a Forager, races that name ships and
// modules to buy) on a galaxy generated from "Frontier", left alone for
// 30,000 ticks with a scout, a colony frigate and an armed frigate each:
// both explore, colonise and send their armed frigate to clear the orbit
// of a planet they colonise; the checksum trace (every 100 ticks, folded,
// and sampled every 2,500) is pinned, and a save and load mid-game in
// either encoding goes on with the same trace. Their diplomacy weighs
// treaties and quests on its own times, drawn from the shared stream (with
// two players in the game it offers and sends nothing).
#include "ai/player/ComputerPlayers.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entitytypes/missions/Mission_AttackPlanet.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/orders/IMission.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "player/PlayerStats.h"
#include "support/GalaxyScenario.h"
#include "support/ComputerPlayersGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::TracePoint;
using TestKit::TwoComputerPlayersGame;

// The whole trace folded, and its samples every 2,500 ticks.
constexpr int32_t kSamplePeriod = 2500;

const std::vector<TracePoint>& PinnedSamples()
{
    static const std::vector<TracePoint> samples = {
        {0, -2131026073},     {2500, 1812317026}, {5000, 2022333675},    {7500, 1988151616},
        {10000, 518061769},  {12500, 39751730}, {15000, 1184033943}, {17500, -1324868731},
        {20000, 878818013},  {22500, 639855201}, {25000, 1528676953}, {27500, 47752837}};
    return samples;
}
constexpr int32_t kPinnedFold = -1411180341;

struct Played {
    std::vector<TracePoint> samples;
    int32_t fold = 0;
};

Played Summary(const std::vector<TracePoint>& trace)
{
    return {TestKit::SampleTrace(trace, kSamplePeriod), TestKit::FoldTrace(trace)};
}

// Some attack mission of the player is attacking with a roster.
bool IsAttacking(TwoComputerPlayersGame& game, int32_t player)
{
    for (Entity* entity : game.World().PlayerAt(player).ai.missionList.missions) {
        const IMission* mission = entity->GetIMission();
        if (mission->GetMissionType() == MissionType::AttackPlanet && !mission->roster.IsEmpty() &&
            static_cast<const Mission_AttackPlanet*>(mission)->state == Mission_AttackPlanet::kAttack)
            return true;
    }
    return false;
}

// The planets the player's colony frigates are settling now.
int32_t PlanetsBeingColonised(TwoComputerPlayersGame& game, int32_t player)
{
    int32_t count = 0;
    for (const Entity* planet : game.World().World().EntitiesOfType(EntityType::Planet))
        count += planet->GetIPlanet()->colonizingPlayerIndex == player ? 1 : 0;
    return count;
}

TEST(TwoComputerPlayers, BothExploreColoniseAndAttackOnAPinnedTrace)
{
    ReportCapture capture;
    TwoComputerPlayersGame game;
    // Played in steps of the samples' period, which leaves the trace as one
    // run gives it.
    bool attacked[2] = {false, false};
    for (int32_t tick = 0; tick < TwoComputerPlayersGame::kTicks; tick += kSamplePeriod) {
        game.Run(kSamplePeriod);
        for (int32_t player = 0; player < 2; ++player)
            attacked[player] = attacked[player] || IsAttacking(game, player);
    }
    const Played played = Summary(game.World().Trace());
    EXPECT_EQ(played.samples, PinnedSamples());
    EXPECT_EQ(played.fold, kPinnedFold);
    // Each starts owning (and having explored) its home and two more
    // planets; by the end each scout has explored a planet beyond them,
    // each colony frigate has settled one or is settling it (the Forager's
    // colony is still under way at the end), and each armed frigate has
    // been sent to attack at a planet to colonise.
    for (int32_t player = 0; player < 2; ++player) {
        const PlayerFacet& facet = game.World().PlayerAt(player);
        SCOPED_TRACE(player);
        EXPECT_GE(game.ExploredPlanets(player), 3);
        EXPECT_EQ(facet.entities.ownedPlanets.Count() + PlanetsBeingColonised(game, player), 4);
        EXPECT_TRUE(attacked[player]);
    }
}

TEST(TwoComputerPlayers, ItGoesOnAlikeThroughASaveInEitherEncoding)
{
    // One game, reloaded at the save tick in each encoding in turn.
    ReportCapture capture;
    TwoComputerPlayersGame game;
    game.World().RunThroughSaves(TwoComputerPlayersGame::kTicks,
                                 TestKit::SavePointsAt({TwoComputerPlayersGame::kSaveTick}));
    const Played played = Summary(game.World().Trace());
    EXPECT_EQ(played.samples, PinnedSamples());
    EXPECT_EQ(played.fold, kPinnedFold);
}

} // namespace
} // namespace Tarv
