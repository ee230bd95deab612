// A trade port placed at planet P1 of player 0 (up to 6 cargo ships, one
// every 10 s, base income 10 a second, 10 s to build) is built over time,
// 0.01 s each tick. Once built, the module system's half-second step
// spawns its cargo ships from the planet's ship builder: the first at its
// first step, then one each 10 s, until it keeps 6. With 3 of its 6 the
// port earns half what it earns with all 6, and its owner's trade-network
// income is the port's.
//
// The trace is pinned; a run saved with cargo ships in flight and loaded
// into a fresh galaxy goes on exactly as the run that never stopped, in
// both encodings.
#include "entity/model/Entity.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/PlanetResourceSetupInfo.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/trade/ICargoShip.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kTradeStarOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kTradeTicks = 9000;
constexpr int32_t kTradeSaveTick = 3000;
// The whole run's trace, folded.
constexpr int32_t kTradeTrace = -1005035571;

struct TradeWorld {
    int32_t portId = -1;
    int32_t builtTick = -1;
    // The port's income when it last kept 3 and first kept 6 ships, and
    // its owner's trade-network rate with 3.
    float incomeAtThree = -1.0f;
    float incomeAtSix = -1.0f;
    float ownerRateAtThree = -1.0f;
    std::vector<int32_t> spawnTicks;
};

PlanetModuleOrbit& TradePortOf(GalaxyScenario& scenario, int32_t id)
{
    return *dynamic_cast<PlanetModuleOrbit*>(scenario.World().FindEntityByID(id));
}

TradeWorld BuildTradeWorld(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    TradeWorld w;
    Entity* star = scenario.PlaceStar(u"StarYellow", kTradeStarOrigin);
    Entity* p1 = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    p1->GetIPlayerOwned()->SetPlayerIndex(0, false);
    w.portId = scenario.PlaceModule(u"PlanetModuleTradePort", *p1, {4000.0f, 0.0f, 0.0f}, 0)->id;
    scenario.Flush();
    scenario.World().Start();
    return w;
}

void RunTradeWorld(GalaxyScenario& scenario, TradeWorld& w)
{
    scenario.actions = [&w](GalaxyScenario& s, int32_t tick) {
        PlanetModuleOrbit& module = TradePortOf(s, w.portId);
        if (!module.IsConstructionFinished()) {
            module.AddConstructionTime(0.01f);
            if (module.IsConstructionFinished())
                w.builtTick = tick;
        }
        const ITradePort& port = *module.GetITradePort();
        const int32_t ships = port.GetController().cargoShips.Count();
        if (ships > static_cast<int32_t>(w.spawnTicks.size()))
            w.spawnTicks.push_back(tick);
        if (ships == 3) {
            // The owner's economy step (once a second) has seen 3 ships by
            // the last tick they are 3.
            w.incomeAtThree = port.GetTradeIncome();
            w.ownerRateAtThree = s.PlayerAt(0).economyRates.tradeNetworkIncomeRate;
        }
        if (ships == 6 && w.incomeAtSix < 0.0f)
            w.incomeAtSix = port.GetTradeIncome();
    };
}

TEST(TradePortScenario, ABuiltPortSpawnsItsCargoShipsAndEarnsTheirShare)
{
    GalaxyScenario scenario;
    TradeWorld w = BuildTradeWorld(scenario);
    PlanetModuleOrbit& module = TradePortOf(scenario, w.portId);
    ITradePort& port = *module.GetITradePort();
    EXPECT_EQ(&port.GetOwner(), static_cast<Entity*>(&module));
    EXPECT_EQ(port.GetBaseTradeIncome(), 10.0f);
    EXPECT_FALSE(port.IsActive());
    RunTradeWorld(scenario, w);
    scenario.RunTicks(kTradeTicks);

    ASSERT_GT(w.builtTick, 0);
    EXPECT_TRUE(port.IsActive());
    // Six ships, 10 s apart (1000 ticks; the step runs every half second).
    ASSERT_EQ(w.spawnTicks.size(), 6u);
    EXPECT_LE(w.spawnTicks[0] - w.builtTick, 50);
    for (size_t i = 1; i < w.spawnTicks.size(); ++i) {
        EXPECT_GE(w.spawnTicks[i] - w.spawnTicks[i - 1], 1000) << i;
        EXPECT_LE(w.spawnTicks[i] - w.spawnTicks[i - 1], 1050) << i;
    }
    for (Entity* ship : port.GetController().cargoShips) {
        EXPECT_TRUE(IsCargoShip(*ship));
        EXPECT_EQ(ship->GetICargoShip()->dropoffModule, static_cast<Entity*>(&module));
        EXPECT_EQ(ship->GetIPlayerOwned()->GetPlayerIndex(), 0);
    }
    // 3 of 6 ships: half the income of all 6.
    EXPECT_GT(w.incomeAtSix, 0.0f);
    EXPECT_FLOAT_EQ(w.incomeAtThree, w.incomeAtSix * 0.5f);
    EXPECT_FLOAT_EQ(w.ownerRateAtThree, w.incomeAtThree);

    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kTradeTrace);
}

TEST(TradePortScenario, SavedWithShipsInFlightItGoesOnTheSameWay)
{
    // The run the test above pins, reloaded in each encoding in turn.
    GalaxyScenario scenario;
    TradeWorld w = BuildTradeWorld(scenario);
    RunTradeWorld(scenario, w);
    const auto cargoShips = [&] {
        return TradePortOf(scenario, w.portId).GetITradePort()->GetController().cargoShips.Count();
    };
    scenario.RunThroughSaves(kTradeTicks, TestKit::SavePointsAt({kTradeSaveTick}),
                             {.beforeSave = [&](const TestKit::SavePoint&) { ASSERT_EQ(cargoShips(), 2); },
                              .afterLoad = [&](const TestKit::SavePoint&) { EXPECT_EQ(cargoShips(), 2); }});
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kTradeTrace);
}

// The module system's step serves refineries too, and only built modules:
// a built refinery has its first ship at the first step, an unbuilt one
// none.
TEST(TradePortScenario, OnlyABuiltRefineryIsSentItsCargoShips)
{
    GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(2);
    Entity* star = scenario.PlaceStar(u"StarYellow", kTradeStarOrigin);
    Entity* p1 = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    auto* built = dynamic_cast<PlanetModuleOrbit*>(
        scenario.PlaceModule(u"PlanetModuleRefinery", *p1, {4000.0f, 0.0f, 0.0f}, 0));
    auto* unbuilt = dynamic_cast<PlanetModuleOrbit*>(
        scenario.PlaceModule(u"PlanetModuleRefinery", *p1, {-4000.0f, 0.0f, 0.0f}, 0));
    scenario.Flush();
    built->AddConstructionTime(1000.0f);
    scenario.World().Start();
    scenario.RunTicks(100);
    ASSERT_EQ(built->GetIRefinery()->GetController().cargoShips.Count(), 1);
    EXPECT_EQ(built->GetIRefinery()->GetController().cargoShips.Front()->GetICargoShip()->dropoffModule,
              static_cast<Entity*>(built));
    EXPECT_TRUE(unbuilt->GetIRefinery()->GetController().cargoShips.IsEmpty());
}

// A refinery lists its owner's extractors at its planet, and each of their
// asteroids counts it: its cargo ship then flies to one of them, and the
// refinery refines what the asteroid yields.
TEST(TradePortScenario, ABuiltRefineryPicksUpAtItsPlanetsExtractor)
{
    GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(2);
    Entity* star = scenario.PlaceStar(u"StarYellow", kTradeStarOrigin);
    Entity* p1 = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    p1->GetIPlayerOwned()->SetPlayerIndex(0, false);
    scenario.Flush();
    // The links follow what is built in a running game.
    scenario.World().Start();
    PlanetFeatures& features = *p1->GetIPlanet()->GetFeatures();
    PlanetResourceAsteroidSetupInfo one;
    one.minCount = 1;
    one.maxCount = 1;
    one.refineryRate = 4.0f;
    one.maxRefineryCount = 1;
    ASSERT_EQ(features.resources.SpawnResourceAsteroids(u"ResourceAsteroidMetal", one, 0.0f, false, 10), 1);
    scenario.Flush();
    Entity* asteroid = features.resources.ResourceAsteroids().Front();
    EntityDefName rigName(u"ModuleMetalRig");
    auto* rig = dynamic_cast<PlanetModuleOrbit*>(features.modules.CreateModule(
        p1->GetISpatial()->GetBasis().position, asteroid, rigName, true, false, false, true));
    ASSERT_NE(rig, nullptr);
    auto* refinery = dynamic_cast<PlanetModuleOrbit*>(
        scenario.PlaceModule(u"PlanetModuleRefinery", *p1, {4000.0f, 0.0f, 0.0f}, 0));
    scenario.Flush();
    rig->AddConstructionTime(1000.0f);
    refinery->AddConstructionTime(1000.0f);

    IRefinery& refining = *refinery->GetIRefinery();
    ASSERT_EQ(refining.resourceExtractors.Count(), 1);
    EXPECT_EQ(refining.resourceExtractors.Front(), static_cast<Entity*>(rig));
    EXPECT_EQ(asteroid->GetIResourceAsteroid()->refineryCount, 1);

    Entity* pickup = nullptr;
    for (int32_t tick = 0; tick < 3000 && !pickup; ++tick) {
        scenario.RunTicks(1);
        const EntityList& ships = refining.GetController().cargoShips;
        pickup = ships.IsEmpty() ? nullptr : ships.Front()->GetICargoShip()->pickupModule;
    }
    EXPECT_EQ(pickup, static_cast<Entity*>(rig));
    EXPECT_GT(refining.GetRefineryIncome(ResourceType::Metal), 0.0f);
    EXPECT_EQ(refining.GetRefineryIncome(ResourceType::Crystal), 0.0f);
}

} // namespace
} // namespace Tarv
