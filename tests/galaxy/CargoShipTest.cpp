// Cargo ships: a frigate whose definition names a cargo type, in a real
// galaxy, with trade-port modules (up to 6 ships, one each 10 s, base
// income 10) and refinery modules at the home planet. Player 0 owns the
// cargo ships; player 1 the warship that destroys one.
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/EntityLife.h"
#include "facets/ResourceChangeContext.h"
#include "facets/TradeCombatQueries.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/spawned/CargoShipControllerDef.h"
#include "facets/trade/ICargoShip.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"
#include "facets/units/IModuleConstructor.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerSystem.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlainEntity.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::IdsOf;

CargoShipControllerDef CargoFleetOf(int32_t maximum, float respawnSeconds)
{
    CargoShipControllerDef definition;
    definition.cargoShipType = EntityDefName(u"FrigateCargo");
    definition.maxCargoShipCount = maximum;
    definition.cargoShipRespawnTime = respawnSeconds;
    return definition;
}

class CargoWorld : public testing::Test, public CargoShipSpawner {
protected:
    CargoWorld()
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {100000.0f, 0.0f, 0.0f});
        ship = scenario.PlaceShip(u"FrigateCargo", *home, {30000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
    }

    Entity* CreateCargoShip(EntityDefName& type, int32_t playerIndex) override
    {
        Entity* made = scenario.PlaceShip(type.View(), *home, {40000.0f, 0.0f, 0.0f}, playerIndex);
        scenario.Flush();
        return made;
    }
    ICargoShip& Cargo(Entity& entity) { return *entity.GetICargoShip(); }
    // An unbuilt module at the home planet, without an owner.
    PlanetModuleOrbit& PlaceHomeModule(std::u16string_view name, float offset)
    {
        Entity* module = scenario.PlaceModule(name, *home, {offset, 0.0f, 0.0f}, -1);
        scenario.Flush();
        return *dynamic_cast<PlanetModuleOrbit*>(module);
    }
    PlanetModuleOrbit& PlacePort(float offset) { return PlaceHomeModule(u"PlanetModuleTradePort", offset); }
    // Up to 3 ships, one each 10 s.
    PlanetModuleOrbit& PlaceRefinery(float offset) { return PlaceHomeModule(u"PlanetModuleRefinery", offset); }
    static void Build(PlanetModuleOrbit& module) { module.AddConstructionTime(1000.0f); }
    void At(double seconds) { scenario.Clock().seconds = seconds; }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* ship = nullptr;
};

TEST_F(CargoWorld, OnlyAFrigateNamingACargoTypeIsACargoShip)
{
    Entity* warship = scenario.PlaceShip(u"FrigateLancer", *home, {20000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    EXPECT_TRUE(IsCargoShip(*ship));
    EXPECT_TRUE(IsCargoOrConstructorShip(ship));
    EXPECT_FALSE(IsCargoOrConstructorShip(warship));
    ASSERT_NE(warship->GetICargoShip(), nullptr);
    EXPECT_FALSE(IsCargoShip(*warship));
    EXPECT_EQ(Cargo(*ship).state, CargoShipState::FindPickupModule);
    EXPECT_EQ(ICargoShip::GetStateName(CargoShipState::Dropoff), u"Dropoff");
    EXPECT_EQ(ICargoShip::GetStateName(static_cast<CargoShipState>(9)), u"Invalid");
    Cargo(*ship).dropoffModule = home;
    DebugTextRender::StringList lines;
    Cargo(*ship).DrawCargoDebugText(lines);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(std::u16string(lines[0].text.View()), u"cargoShipState: FindPickupModule");
    EXPECT_EQ(std::u16string(lines[1].text.View()), u"pickupModule: -1");
    EXPECT_EQ(std::u16string(lines[2].text.View()), u"dropoffModule: " + TestKit::Wide(std::to_string(home->id)));
    Cargo(*ship).dropoffModule = nullptr;
}

// Income = ships / maximum x the rest: 3 of 6 earn half what 6 of 6 earn;
// nothing while the port is unbuilt; no share at a maximum below 1.
TEST_F(CargoWorld, APortWithThreeOfSixShipsEarnsHalf)
{
    PlanetModuleOrbit& module = PlacePort(4000.0f);
    ITradePort& port = *module.GetITradePort();
    EXPECT_EQ(port.GetBaseTradeIncome(), 10.0f);
    for (int32_t i = 0; i < 3; ++i)
        port.GetController().cargoShips.PushBack(ship);
    EXPECT_EQ(port.GetTradeIncome(), 0.0f);
    Build(module);
    const float half = port.GetTradeIncome();
    for (int32_t i = 0; i < 3; ++i)
        port.GetController().cargoShips.PushBack(ship);
    EXPECT_GT(half, 0.0f);
    EXPECT_FLOAT_EQ(port.GetTradeIncome(), half * 2.0f);
    port.GetController().cargoShips.Clear();
    const CargoShipControllerDef none = CargoFleetOf(0, 10.0f);
    CargoShipController empty(none, *ship);
    empty.cargoShips.PushBack(ship);
    EXPECT_EQ(empty.GetShipShare(), 0.0f);
}

// The first ship once game time has moved past the port's making, the next
// a respawn time later, none beyond the maximum, none while unbuilt.
TEST_F(CargoWorld, APortSpawnsOneShipPerRespawnTimeUpToItsMaximum)
{
    At(100.0);
    PlanetModuleOrbit& module = PlacePort(4000.0f);
    PlanetModuleOrbit& unbuilt = PlacePort(-4000.0f);
    ITradePort& port = *module.GetITradePort();
    Build(module);
    port.TrySpawnCargoShip(*this);
    EXPECT_EQ(port.GetController().cargoShips.Count(), 0);
    At(100.5);
    unbuilt.GetITradePort()->TrySpawnCargoShip(*this);
    EXPECT_EQ(unbuilt.GetITradePort()->GetController().cargoShips.Count(), 0);
    port.TrySpawnCargoShip(*this);
    ASSERT_EQ(port.GetController().cargoShips.Count(), 1);
    Entity* first = port.GetController().cargoShips.Front();
    EXPECT_EQ(Cargo(*first).dropoffModule, &module);
    EXPECT_EQ(Cargo(*first).GetController(), &port.GetController());
    EXPECT_EQ(port.GetController().nextSpawnTime, 110.5f);
    At(110.0);
    port.TrySpawnCargoShip(*this);
    EXPECT_EQ(port.GetController().cargoShips.Count(), 1);
    for (const double seconds : {111.0, 200.0, 300.0, 400.0, 500.0, 600.0, 700.0}) {
        At(seconds);
        port.TrySpawnCargoShip(*this);
    }
    EXPECT_EQ(port.GetController().cargoShips.Count(), 6);
    // Its home leaving destroys a ship, which leaves the list.
    Cargo(*first).OnEntityRemoved(module);
    EXPECT_FALSE(IsEntityAlive(*first));
    EXPECT_EQ(Cargo(*first).dropoffModule, nullptr);
    EXPECT_EQ(port.GetController().cargoShips.Count(), 5);
    Cargo(*port.GetController().cargoShips.Front()).LeaveHome();
    EXPECT_EQ(port.GetController().cargoShips.Count(), 4);
}

// The owner's economy step adds its ports' trade income to its credits as
// cargo-ship income, once a second: a built port of player 0 with 3 of 6
// ships is among its owned ports, and what it earns reaches the credits
// (no lost share: the research that takes it is 0).
TEST_F(CargoWorld, APortsTradeIncomeReachesItsOwnersCredits)
{
    PlanetModuleOrbit& module = PlacePort(4000.0f);
    module.SetPlayerIndex(0, false);
    scenario.Flush();
    Build(module);
    ITradePort& port = *module.GetITradePort();
    for (int32_t i = 0; i < 3; ++i)
        port.GetController().cargoShips.PushBack(ship);
    PlayerFacet& owner = scenario.PlayerAt(0);
    EXPECT_TRUE(owner.entities.ownedTradePorts.Contains(&module));
    owner.research.SetCurrentTotal(ResearchFloatModifier::IncomePercLost, 0.0f);
    const float before = owner.economy.GetResource(kResourceCredits, false);
    scenario.World().Players().UpdatePlayers(1.0f);
    const float earned = port.GetTradeIncome();
    EXPECT_GT(earned, 0.0f);
    EXPECT_FLOAT_EQ(owner.economyRates.tradeNetworkIncomeRate, earned);
    EXPECT_FLOAT_EQ(owner.economy.GetResource(kResourceCredits, false), before + earned);
    port.GetController().cargoShips.Clear();
}

// An owner without trade partners or ports: nothing found, and the next
// search only more than 15 seconds after the last.
TEST_F(CargoWorld, WithoutPortsATradeShipSearchesEveryFifteenSeconds)
{
    At(20.0);
    Cargo(*ship).Update();
    EXPECT_EQ(Cargo(*ship).state, CargoShipState::FindPickupModule);
    EXPECT_EQ(Cargo(*ship).lastFindPickupModuleTime, 20.0f);
    At(35.0);
    Cargo(*ship).Update();
    EXPECT_EQ(Cargo(*ship).lastFindPickupModuleTime, 20.0f);
    At(35.5);
    Cargo(*ship).Update();
    EXPECT_EQ(Cargo(*ship).lastFindPickupModuleTime, 35.5f);
    EXPECT_EQ(Cargo(*ship).pickupModule, nullptr);
}

// A pickup that leaves sends the ship back to searching; a pickup that is
// no active trade port is given up at the next step.
TEST_F(CargoWorld, ALostOrInvalidPickupIsForgotten)
{
    Cargo(*ship).state = CargoShipState::Pickup;
    Cargo(*ship).pickupModule = star;
    Cargo(*ship).OnEntityRemoved(*star);
    EXPECT_EQ(Cargo(*ship).pickupModule, nullptr);
    Cargo(*ship).pickupModule = home;
    Cargo(*ship).Update();
    EXPECT_EQ(Cargo(*ship).state, CargoShipState::FindPickupModule);
    EXPECT_EQ(Cargo(*ship).pickupModule, nullptr);
}

// A refinery without extractors finds no pickup; its income counts the
// extractors' asteroids of the resource, an asteroid feeding more
// refineries than its maximum sharing its rate: 4 x 1/2 x 3/3 ships.
TEST_F(CargoWorld, ARefineryRefinesItsExtractorsAsteroids)
{
    PlanetModuleOrbit& module = PlaceRefinery(-4000.0f);
    IRefinery& refinery = *module.GetIRefinery();
    Cargo(*ship).dropoffModule = &module;
    EXPECT_EQ(Cargo(*ship).GetController(), &refinery.GetController());
    At(20.0);
    Cargo(*ship).Update();
    EXPECT_EQ(Cargo(*ship).state, CargoShipState::FindPickupModule);

    Entity* asteroid = scenario.Create(u"ResourceAsteroidMetal");
    scenario.Flush();
    TestKit::PlainEntity extractor(*ship->definition, 9003);
    extractor.galaxy = &scenario.World();
    IResourceAsteroid& rock = *asteroid->GetIResourceAsteroid();
    rock.extractor = &extractor;
    rock.refineryRate = 4.0f;
    rock.maxRefineryCount = 1;
    rock.refineryCount = 2;
    refinery.resourceExtractors.PushBack(&extractor);
    for (int32_t i = 0; i < 3; ++i)
        refinery.GetController().cargoShips.PushBack(ship);
    EXPECT_FLOAT_EQ(refinery.GetRefineryIncome(ResourceType::Metal), 2.0f);
    EXPECT_EQ(refinery.GetRefineryIncome(ResourceType::Crystal), 0.0f);
    rock.refineryCount = 0;
    EXPECT_EQ(refinery.GetRefineryIncome(ResourceType::Metal), 0.0f);
    EntityList linked;
    CollectTradeLinkedTargets(module, linked);
    EXPECT_EQ(IdsOf(linked), (std::vector<int32_t>{9003}));
    refinery.GetController().cargoShips.Clear();
    Cargo(*ship).dropoffModule = nullptr;
    rock.extractor = nullptr;
}

// Saved lists are outside data: after a load a port keeps only cargo
// ships whose home it is, each once; a refinery only planet modules as
// extractors.
TEST_F(CargoWorld, LoadedListsKeepOnlyWhatBelongs)
{
    PlanetModuleOrbit& module = PlacePort(4000.0f);
    ITradePort& port = *module.GetITradePort();
    Entity* warship = scenario.PlaceShip(u"FrigateLancer", *home, {20000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    Cargo(*ship).dropoffModule = &module;
    EntityList& listed = port.GetController().cargoShips;
    for (Entity* entity : {home, ship, warship, ship})
        listed.PushBack(entity);
    port.FinishLoad();
    EXPECT_EQ(IdsOf(listed), (std::vector<int32_t>{ship->id}));
    IRefinery& refinery = *PlaceRefinery(-4000.0f).GetIRefinery();
    refinery.resourceExtractors.PushBack(home);
    refinery.GetController().cargoShips.PushBack(ship);
    refinery.FinishLoad();
    EXPECT_TRUE(refinery.resourceExtractors.IsEmpty());
    EXPECT_TRUE(refinery.GetController().cargoShips.IsEmpty());
    Cargo(*ship).LeaveHome();
}

// The port's cargo ships are its linked targets; a ship is linked to its
// home only.
TEST_F(CargoWorld, APortsCargoShipsAreItsLinkedTargets)
{
    PlanetModuleOrbit& module = PlacePort(4000.0f);
    module.GetITradePort()->GetController().cargoShips.PushBack(ship);
    Cargo(*ship).dropoffModule = &module;
    EntityList linked;
    CollectTradeLinkedTargets(module, linked);
    EXPECT_EQ(IdsOf(linked), (std::vector<int32_t>{ship->id}));
    EXPECT_TRUE(IsLinkedCargoShip(*ship, &module));
    EXPECT_FALSE(IsLinkedCargoShip(*ship, home));
    Cargo(*ship).LeaveHome();
}

// The killer's player gains "maxCargoCapacity" (50) x the cargo ship's
// owner's capacity research (1 + 1) x its trade goods research (1 + 0.5),
// as cargo-ship killing; no owner, no pay; no cargo, no pay.
TEST_F(CargoWorld, TheKillersPlayerIsPaidTheCargo)
{
    Entity* warship = scenario.PlaceShip(u"FrigateLancer", *home, {20000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    PlayerResearch& research = scenario.PlayerAt(0).research;
    research.SetCurrentTotal(ResearchFloatModifier::CargoShipCapacityAdjustment, 0.0f);
    research.SetCurrentTotal(ResearchFloatModifier::TradeGoodsValueAdjustment, 0.0f);
    EXPECT_FLOAT_EQ(Cargo(*ship).GetCargoValue(), 50.0f);
    research.SetCurrentTotal(ResearchFloatModifier::CargoShipCapacityAdjustment, 1.0f);
    research.SetCurrentTotal(ResearchFloatModifier::TradeGoodsValueAdjustment, 0.5f);
    EXPECT_FLOAT_EQ(Cargo(*ship).GetCargoValue(), 150.0f);
    PlayerFacet& killer = scenario.PlayerAt(1);
    const float before = killer.economy.GetResource(kResourceCredits, false);
    AwardCargoToKiller(warship, *ship);
    EXPECT_FLOAT_EQ(killer.economy.GetResource(kResourceCredits, false), before + 150.0f);
    AwardCargoToKiller(home, *ship);
    AwardCargoToKiller(nullptr, *ship);
    EXPECT_FLOAT_EQ(killer.economy.GetResource(kResourceCredits, false), before + 150.0f);
    // A warship carries no cargo: its killer gains nothing.
    const float owner = scenario.PlayerAt(0).economy.GetResource(kResourceCredits, false);
    AwardCargoToKiller(ship, *warship);
    EXPECT_FLOAT_EQ(scenario.PlayerAt(0).economy.GetResource(kResourceCredits, false), owner);
}

// Saved with the frigate: state, links by id and the search time, alike in
// both encodings; a state the cycle does not know reads as a fresh search.
TEST_F(CargoWorld, CargoStateSurvivesASaveAndADamagedStateIsReset)
{
    Cargo(*ship).state = CargoShipState::Dropoff;
    Cargo(*ship).pickupModule = star;
    Cargo(*ship).dropoffModule = home;
    Cargo(*ship).lastFindPickupModuleTime = 20.0f;
    const int32_t shipId = ship->id;
    const int32_t starId = star->id;
    const int32_t homeId = home->id;
    for (const bool binary : {false, true}) {
        ASSERT_TRUE(scenario.Reload(binary));
        ICargoShip& loaded = Cargo(*scenario.World().FindEntityByID(shipId));
        EXPECT_EQ(loaded.state, CargoShipState::Dropoff);
        EXPECT_EQ(loaded.pickupModule->id, starId);
        EXPECT_EQ(loaded.dropoffModule->id, homeId);
        EXPECT_EQ(loaded.lastFindPickupModuleTime, 20.0f);
    }
    std::string text = scenario.Save(false);
    const std::regex stateLine("\n([ \t]*)state 3\r");
    ASSERT_TRUE(std::regex_search(text, stateLine));
    text = std::regex_replace(text, stateLine, "\n$1state 7\r", std::regex_constants::format_first_only);
    TestKit::ReportCapture reports;
    scenario.Load(text);
    EXPECT_TRUE(reports.Contains("the saved state 7 is not a cargo-ship state"));
    EXPECT_EQ(Cargo(*scenario.World().FindEntityByID(shipId)).state, CargoShipState::FindPickupModule);
}


// The cargo run: a loaded ship 30000 from its home planet turns for home,
// flies there, and from then on searches for a pickup whenever more than
// 15 seconds have passed (its owner has no trade port, so it finds none).
// The galaxy's cargo pass steps it every second. Saved at 10 s, in flight.
constexpr int32_t kCargoRunTicks = 12000;
// The whole run's trace, folded.
constexpr int32_t kCargoRunTrace = -822089887;

int32_t BuildCargoRun(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    Entity* runStar = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* runHome = scenario.PlacePlanet(u"PlanetTerran", *runStar, {100000.0f, 0.0f, 0.0f});
    Entity* runShip = scenario.PlaceShip(u"FrigateCargo", *runHome, {30000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    scenario.ArmShip(*runShip);
    ICargoShip& cargo = *runShip->GetICargoShip();
    cargo.state = CargoShipState::FindDropoffModule;
    cargo.dropoffModule = runHome;
    scenario.World().Start();
    return runShip->id;
}

TEST(CargoRun, TheShipFliesHomeThenSearchesAndItsTraceIsPinned)
{
    GalaxyScenario scenario;
    const int32_t shipId = BuildCargoRun(scenario);
    int32_t homeTick = -1;
    std::vector<float> searches;
    scenario.actions = [&](GalaxyScenario& run, int32_t tick) {
        const ICargoShip& cargo = *run.World().FindEntityByID(shipId)->GetICargoShip();
        if (homeTick < 0 && cargo.state == CargoShipState::FindPickupModule)
            homeTick = tick;
        if (searches.empty() || searches.back() != cargo.lastFindPickupModuleTime)
            searches.push_back(cargo.lastFindPickupModuleTime);
    };
    scenario.RunTicks(kCargoRunTicks);
    const ICargoShip& cargo = *scenario.World().FindEntityByID(shipId)->GetICargoShip();
    EXPECT_EQ(cargo.state, CargoShipState::FindPickupModule);
    EXPECT_EQ(cargo.pickupModule, nullptr);
    // Home at 66 s (the pass of tick 6600); the first search at the next
    // pass, then one every pass more than 15 s after the last: 16 s apart.
    EXPECT_EQ(homeTick, 6601);
    EXPECT_EQ(searches, (std::vector<float>{0.0f, 67.0f, 83.0f, 99.0f, 115.0f}));
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kCargoRunTrace);
}

TEST(CargoRun, SavedInFlightItGoesOnTheSameWay)
{
    // The run the test above pins, reloaded in flight in each encoding in turn.
    GalaxyScenario scenario;
    BuildCargoRun(scenario);
    scenario.RunThroughSaves(kCargoRunTicks, TestKit::SavePointsAt({1000}));
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kCargoRunTrace);
}

} // namespace
} // namespace Tarv
