// Two computer players (a Warden and a Forager, races that name ships and
// modules to buy) on a galaxy generated from "Skirmish" (one star, their
// two homes and four free planets), left alone for 30,000 ticks with a
// scout, a colony frigate and an armed frigate each: both explore, both
// colonise, and they fight each other: their scouts meet at the planets
// both explore, the armed frigates clear the orbits of the planets both
// want and defend their homes, and each player's ships damage the other's.
// The checksum trace (every 100 ticks, folded, and sampled every 2,500) is
// pinned, and a save and load mid-game in either encoding goes on with the
// same trace for 5,000 ticks. Their diplomacy weighs treaties and quests on
// its own times, drawn from the shared stream (with two players in the game
// it offers and sends nothing).
#include "ai/player/ComputerPlayers.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entitytypes/missions/Mission_AttackPlanet.h"
#include "facets/PlayerMiscStat.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/orders/IMission.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "player/PlayerStats.h"
#include "support/GalaxyScenario.h"
#include "support/ComputerPlayersGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::TracePoint;
using TestKit::TwoComputerPlayersGame;

// The whole trace folded, and its samples every 2,500 ticks.
constexpr int32_t kSamplePeriod = 2500;

const std::vector<TracePoint>& PinnedSamples()
{
    static const std::vector<TracePoint> samples = {
        {0, 2013138333},     {2500, -549012595},   {5000, 256177962},     {7500, 6029744},
        {10000, 1636449458}, {12500, 1237226565},  {15000, -1099528339}, {17500, -1022815453},
        {20000, 737178969},  {22500, 567448267},   {25000, -156536673},  {27500, 921992412}};
    return samples;
}
constexpr int32_t kPinnedFold = -1677206834;
// The run through the save goes on 5,000 ticks past it (fifty checksums of
// the whole galaxy, folded), where something a save lost would show; the
// straight run pins the rest, and the fold of its first 20,000 ticks too.
constexpr int32_t kTwoPlayerSavedRunTicks = TwoComputerPlayersGame::kSaveTick + 5000;
constexpr int32_t kTwoPlayerSavedRunFold = 185281607;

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

// The damage to shields and hulls the player's entities dealt, or took.
float DamageDone(TwoComputerPlayersGame& game, int32_t player)
{
    const PlayerMiscStats& stats = game.World().PlayerAt(player).stats.playerMiscStats;
    return stats[PlayerMiscStat::ShieldDamageDone] + stats[PlayerMiscStat::HullDamageDone];
}

float DamageTaken(TwoComputerPlayersGame& game, int32_t player)
{
    const PlayerMiscStats& stats = game.World().PlayerAt(player).stats.playerMiscStats;
    return stats[PlayerMiscStat::ShieldDamageTaken] + stats[PlayerMiscStat::HullDamageTaken];
}

// The game straight through and through a save, which share their first
// kSaveTick ticks: played once a process, whichever test asks first. The
// straight run is saved in text at the save tick (a save changes nothing of
// the galaxy, or the straight run would leave its pin), and a fresh game
// goes on from that save through the binary encoding.
struct PlayedGames {
    std::vector<TracePoint> straight;
    // Of each player, at the straight run's end but `attacked`.
    bool attacked[2] = {false, false};
    int32_t explored[2] = {};
    int32_t planets[2] = {}; // owned or being colonised
    float damageDone[2] = {};
    float damageTaken[2] = {};
    std::vector<TracePoint> throughSave;
};

const PlayedGames& TheGamesPlayed()
{
    static const PlayedGames played = [] {
        PlayedGames games;
        games.throughSave = TestKit::PlayAndResumeThroughSaves<TwoComputerPlayersGame>(
            kTwoPlayerSavedRunTicks, [&](TwoComputerPlayersGame& game, const std::function<void()>& save) {
                // Played in steps of the samples' period, which leaves the
                // trace as one run gives it.
                for (int32_t tick = 0; tick < TwoComputerPlayersGame::kTicks; tick += kSamplePeriod) {
                    if (tick == TwoComputerPlayersGame::kSaveTick)
                        save();
                    game.Run(kSamplePeriod);
                    for (int32_t player = 0; player < 2; ++player)
                        games.attacked[player] = games.attacked[player] || IsAttacking(game, player);
                }
                games.straight = game.World().Trace();
                for (int32_t player = 0; player < 2; ++player) {
                    games.explored[player] = game.ExploredPlanets(player);
                    games.planets[player] = game.World().PlayerAt(player).entities.ownedPlanets.Count() +
                                            PlanetsBeingColonised(game, player);
                    games.damageDone[player] = DamageDone(game, player);
                    games.damageTaken[player] = DamageTaken(game, player);
                }
            });
        return games;
    }();
    return played;
}

TEST(TwoComputerPlayers, BothExploreColoniseAndFightEachOtherOnAPinnedTrace)
{
    const PlayedGames& games = TheGamesPlayed();
    const Played played = Summary(games.straight);
    EXPECT_EQ(played.samples, PinnedSamples());
    EXPECT_EQ(played.fold, kPinnedFold);
    EXPECT_EQ(TestKit::FoldTrace(TestKit::TraceBetween(games.straight, 0, kTwoPlayerSavedRunTicks)),
              kTwoPlayerSavedRunFold);
    // Each starts owning (and having explored) its home alone; by the end
    // its scouts have explored three planets beyond it, its colony frigate
    // has settled one of the free planets, and some attack mission of its
    // has attacked with ships.
    for (int32_t player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        EXPECT_GE(games.explored[player], 3);
        EXPECT_GE(games.planets[player], 2);
        EXPECT_TRUE(games.attacked[player]);
    }
    // They fight each other: the map holds no militia and no pirates, so
    // all the damage one player's ships deal is what the other's entities
    // take, and each deals some.
    for (int32_t player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        EXPECT_GT(games.damageDone[player], 0.0f);
        EXPECT_EQ(games.damageDone[player], games.damageTaken[1 - player]);
    }
}

TEST(TwoComputerPlayers, ItGoesOnAlikeThroughASaveInEitherEncoding)
{
    // Reloaded at the save tick in each encoding in turn.
    const Played played = Summary(TheGamesPlayed().throughSave);
    EXPECT_EQ(played.samples, TestKit::TraceBetween(PinnedSamples(), 0, kTwoPlayerSavedRunTicks));
    EXPECT_EQ(played.fold, kTwoPlayerSavedRunFold);
}

} // namespace
} // namespace Tarv
