// A bombardment and a landing: player 1 (a computer player) fires cannon
// shells at planet A of player 0 (the local player), a heavy and a rail
// shell every second for four seconds from 20000 and 15000 out (the planet
// is colonised with 3000 health, its first stage's maximum, so it holds);
// player 0's frigate at the free planet
// B starts colonising it (3 s) and sends down three entry vehicles. Each
// shell strikes with 400 bombing damage, of which planet A's recently-
// colonised buff absorbs 30 %. The trace is pinned; a run saved with shells
// in flight and vehicles descending goes on exactly as the run that never
// stopped, in both encodings.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerMiscStat.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/ICannonShell.h"
#include "facets/spawned/IEntryVehicle.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

constexpr int32_t kBombardTicks = 1200;
constexpr int32_t kVolleyPeriod = 100;
constexpr int32_t kLastVolley = 300;
constexpr float kHealthOnColonize = 3000.0f;
constexpr int32_t kVehicleCount = 3;
constexpr float kColonizeSeconds = 3.0f;

struct BombardWorld {
    Entity* target = nullptr;
    Entity* colony = nullptr;
    Entity* lander = nullptr;
};

// What the run saw, tick by tick.
struct BombardLog {
    std::vector<int32_t> vehiclesLanded;
    int32_t colonizedTick = -1;
    int32_t shellsFired = 0;
};

// The caller keeps the gameplay constants it changes.
BombardWorld BuildBombardWorld(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    GetGameplayConstants().planet.healthOnColonize = kHealthOnColonize;
    BombardWorld w;
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    w.target = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    w.colony = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
    w.lander = scenario.PlaceShip(u"FrigateLancer", *w.colony, {3000.0f, 1000.0f, 0.0f}, 0);
    scenario.Flush();
    w.target->GetIPlanet()->BeginColonizing(0, 0.0f);
    w.target->GetIPlanet()->Colonize(false);
    scenario.Flush();
    scenario.World().Start();
    return w;
}

// A heavy shell along one axis and a rail shell along another, turning
// with the volley.
void FireVolley(GalaxyScenario& scenario, Entity& planet, int32_t volley)
{
    const float angle = 0.7f * static_cast<float>(volley);
    const GalaxyPosition& centre = planet.GetISpatial()->GetBasis().position;
    scenario.FireCannonShell(u"CannonShellHeavy", planet,
                             centre.Offset({20000.0f * std::cos(angle), 20000.0f * std::sin(angle), 0.0f}), 1);
    scenario.FireCannonShell(u"CannonShellRail", planet,
                             centre.Offset({0.0f, 15000.0f * std::cos(angle), 15000.0f * std::sin(angle)}), 1);
}

void WatchBombard(GalaxyScenario& scenario, const BombardWorld& w, BombardLog& log)
{
    const int32_t colonyId = w.colony->id;
    const int32_t landerId = w.lander->id;
    const int32_t targetId = w.target->id;
    scenario.actions = [&log, colonyId, landerId, targetId](GalaxyScenario& s, int32_t tick) {
        Entity* colony = s.World().FindEntityByID(colonyId);
        Entity* target = s.World().FindEntityByID(targetId);
        if (tick == 0) {
            colony->GetIPlanet()->BeginColonizing(0, kColonizeSeconds);
            for (int32_t i = 0; i < kVehicleCount; ++i)
                s.LaunchEntryVehicle(u"EntryVehiclePod", *s.World().FindEntityByID(landerId), *colony);
        }
        if (tick % kVolleyPeriod == 0 && tick <= kLastVolley) {
            FireVolley(s, *target, tick / kVolleyPeriod);
            log.shellsFired += 2;
        }
        const int32_t arriving = colony->GetIPlanet()->incomingEntryVehicles.Count();
        if (tick > 0 && (log.vehiclesLanded.empty() || log.vehiclesLanded.back() != arriving))
            log.vehiclesLanded.push_back(arriving);
        if (log.colonizedTick < 0 && GetEntityPlayerIndex(colony) == 0)
            log.colonizedTick = tick;
    };
}

// The pinned trace of the whole bombardment.
std::vector<TracePoint> BombardTrace()
{
    return {{0, 1280298435},   {100, 625542898}, {200, -1402450034},  {300, -1924618465},
            {400, 2067432065}, {500, 687112411},   {600, 754199550},  {700, -308276830},
            {800, 1348193539}, {900, 595615112}, {1000, 1876246294}, {1100, -489785927}};
}

TEST(BombardScenario, ShellsStrikeAPlanetAndEntryVehiclesLandOnAColony)
{
    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    const BombardWorld w = BuildBombardWorld(scenario);
    BombardLog log;
    WatchBombard(scenario, w, log);
    scenario.RunTicks(kBombardTicks);
    scenario.Flush();

    EXPECT_EQ(log.shellsFired, 8);
    EXPECT_TRUE(scenario.World().EntitiesOfType(EntityType::CannonShell).IsEmpty()) << "every shell struck";
    IPlanet& target = *w.target->GetIPlanet();
    EXPECT_TRUE(target.hasBeenBombed);
    // 8 strikes of 400 less 30 %; the planet holds.
    EXPECT_FLOAT_EQ(scenario.PlayerAt(0).stats.playerMiscStats[PlayerMiscStat::PlanetBombingDamageTaken], 2240.0f);
    EXPECT_EQ(GetEntityPlayerIndex(w.target), 0);
    EXPECT_LT(target.health, kHealthOnColonize - 2000.0f);

    EXPECT_EQ(GetEntityPlayerIndex(w.colony), 0);
    EXPECT_TRUE(scenario.World().EntitiesOfType(EntityType::EntryVehicle).IsEmpty()) << "every vehicle landed";
    EXPECT_TRUE(w.colony->GetIPlanet()->incomingEntryVehicles.IsEmpty());
    EXPECT_EQ(log.vehiclesLanded.front(), kVehicleCount);
    EXPECT_EQ(log.vehiclesLanded.back(), 0);
    // The planet step after 3 s: ticks 300 to 350.
    EXPECT_GT(log.colonizedTick, 300);
    EXPECT_LE(log.colonizedTick, 351);

    EXPECT_EQ(scenario.Trace(), BombardTrace());
}

TEST(BombardScenario, SavedWithShellsInFlightGoesOnTheSameWay)
{
    // The bombardment the test above pins, reloaded in each encoding in turn.
    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    const BombardWorld w = BuildBombardWorld(scenario);
    BombardLog log;
    WatchBombard(scenario, w, log);
    const auto inFlight = [&](const TestKit::SavePoint&) {
        ASSERT_FALSE(scenario.World().EntitiesOfType(EntityType::CannonShell).IsEmpty());
        ASSERT_FALSE(scenario.World().EntitiesOfType(EntityType::EntryVehicle).IsEmpty());
    };
    scenario.RunThroughSaves(kBombardTicks, TestKit::SavePointsAt({250}), {.beforeSave = inFlight});
    EXPECT_EQ(scenario.Trace(), BombardTrace());
}

} // namespace
} // namespace Tarv
