// A small galaxy run tick by tick: three stars in three sectors, each with
// resource asteroids as its children and a planet bonus (which has no place
// in the tree: a planet lists its bonuses), and debris thrown out of the
// asteroids every 100 ticks that ages out 2.4 to 3.6 s later.
// Its checksum every 100 ticks is pinned; a run saved at tick 500 and
// loaded into a fresh galaxy gives the same trace, in either encoding.
#include "entity/model/Entity.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/spawned/IDebris.h"
#include "foundation/Core.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

constexpr int32_t kTicks = 1500;

// The stars, then their asteroids and bonuses; debris every 100 ticks from
// two asteroids found by id, so a loaded run throws the same pieces.
void BuildScenario(GalaxyScenario& scenario)
{
    const GalaxyPosition places[] = {GalaxyPosition(0, 0, 0, {20000.0f, 5000.0f, 30000.0f}),
                                     GalaxyPosition(1, 0, -1, {70000.0f, 12500.0f, 99000.0f}),
                                     GalaxyPosition(-2, 1, 0, {1000.0f, 0.0f, 50000.0f})};
    for (const GalaxyPosition& place : places) {
        Entity* star = scenario.PlaceStar(u"StarYellow", place);
        for (int32_t i = 0; i < 3; ++i) {
            const auto offset = static_cast<float>(8000 + 2500 * i);
            scenario.PlaceAt(u"ResourceAsteroidMetal", *star, {offset, 100.0f * static_cast<float>(i), -offset});
        }
        Entity* bonus = scenario.Create(u"PlanetBonusCrystalCaves");
        bonus->GetIPlanetBonus()->RollUpgradeLevelNeeded(GetCore().SynchronisedRandom());
    }
    scenario.Flush();
    scenario.World().ComputeCenterAndSpatialRadius();
    scenario.World().Start();
    scenario.actions = [](GalaxyScenario& s, int32_t tick) {
        if (tick % 100 != 0)
            return;
        // The first star's first asteroid, and in turn the second star and
        // its first two asteroids (each star's four pip clouds take the ids
        // after it).
        constexpr int32_t kTurns[] = {9, 14, 15};
        for (const int32_t sourceId : {5, kTurns[(tick / 100) % 3]}) {
            Entity* source = s.World().FindEntityByID(sourceId);
            Entity* star = source && source->GetIChild() ? source->GetIChild()->GetParent() : nullptr;
            if (star)
                s.SpawnDebris(*source, *star, u"DebrisChunk");
        }
    };
}

std::vector<TracePoint> RunWhole()
{
    GalaxyScenario scenario;
    BuildScenario(scenario);
    scenario.RunTicks(kTicks);
    return scenario.Trace();
}

// The same in every build: Debug and optimised, gcc and clang.
TEST(GalaxyScenario, TraceIsPinned)
{
    const std::vector<TracePoint> trace = RunWhole();
    const std::vector<TracePoint> pinned = {
        {0, -1931093001}, {100, -171925949}, {200, -1067003521}, {300, 1186160890}, {400, -1630583813},
        {500, 1731791780}, {600, 1959567234}, {700, 1278772310}, {800, 822855918}, {900, -2887243},
        {1000, 1450153880}, {1100, 508526241}, {1200, -196532295}, {1300, -282193769}, {1400, 1720169127}};
    EXPECT_EQ(trace, pinned) << testing::PrintToString(trace);
}

// Two pieces every 100 ticks, each living 2.4 to 3.6 s: at any time the
// pieces of the last 24 to 37 ticks' worth of throws are out.
TEST(GalaxyScenario, DebrisIsThrownAndAgesOut)
{
    GalaxyScenario scenario;
    BuildScenario(scenario);
    const EntityList& debris = scenario.World().EntitiesOfType(EntityType::Debris);
    int32_t most = 0;
    scenario.actions = [previous = scenario.actions, &debris, &most](GalaxyScenario& s, int32_t tick) {
        previous(s, tick);
        most = std::max(most, debris.Count());
    };
    scenario.RunTicks(kTicks);
    EXPECT_GE(most, 2 * 3);
    EXPECT_LE(most, 2 * 4);
    // Every piece still out was thrown within the last 3.6 s.
    for (const Entity* piece : debris)
        EXPECT_GT(piece->GetIDebris()->Lifetime(), 0.0f);
    EXPECT_EQ(scenario.World().Debris().Updater().Entities().Count(), debris.Count());
}

TEST(GalaxyScenario, SavedAtTick500AndLoadedGivesTheSameTrace)
{
    const std::vector<TracePoint> whole = RunWhole();
    // Reloaded in each encoding in turn, in one run.
    GalaxyScenario scenario;
    BuildScenario(scenario);
    scenario.RunThroughSaves(kTicks, TestKit::SavePointsAt({500}),
                             {.afterLoad = [](const TestKit::SavePoint&) { EXPECT_EQ(GetEntityUIDMap(), nullptr); }});
    EXPECT_EQ(scenario.Trace(), whole);
}

} // namespace
} // namespace Tarv
