// A player builds its shipyards and then its ships. Player 0 (the local
// player) owns a terran planet with one module constructor; it places a
// frigate yard and a capital yard (each 9000 metal and 9000 crystal, 60 s,
// tactical slots: the planet has two), orders three lancers and a cruiser
// and sets its rally point 6000 units off the planet. The constructor's
// ability builds one yard at a time at the build rate 1; the module build
// speed scalar 4 makes 60 s into 12 s, the ship build speed scalar 5 makes
// a lancer's 30 s into 5 s and the cruiser's 90 s into 15 s. The first
// capital ship is free; the race's research gives 100 supply (scalar 1)
// and two capital-ship slots.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/TutorialEvents.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IShipBuilder.h"
#include "facets/units/ICapitalShip.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"
#include "support/RecordedShipSpawns.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kFactoryOrigin(0, 0, 0, {40000.0f, 40000.0f, 40000.0f});
const Vector3 kFactoryRally{0.0f, 0.0f, 6000.0f};
constexpr int32_t kFactoryTicks = 6500;
// While the second yard and the lancers are being built.
constexpr int32_t kFactorySaveTick = 2500;

void RunFactory(GalaxyScenario& world, Entity& planet, int32_t tick)
{
    PlanetModules& modules = *planet.GetIPlanet()->GetModules();
    IShipBuilder& yard = *planet.GetIShipBuilder();
    if (tick == 1) {
        EntityDefName frigateYard(u"ModuleFrigateYard");
        EntityDefName capitalYard(u"ModuleCapitalYard");
        modules.CreateModule(world.OnModuleRing(planet, frigateYard.View(), 2.0f), nullptr, frigateYard, false, false,
                             false, false);
        modules.CreateModule(world.OnModuleRing(planet, capitalYard.View(), 2.8f), nullptr, capitalYard, false, false,
                             false, false);
    }
    if (tick == 2) {
        // Ordered while the yards still stand unfinished: they wait.
        yard.SetRallyOffset(kFactoryRally, 0, &planet);
        EntityDefName lancer(u"FrigateLancer");
        EntityDefName cruiser(u"CapitalShipCruiser");
        for (int32_t i = 0; i < 3; ++i) {
            if (yard.GetCanRequestFrigateStatus(lancer, 0, false, false, false, false) == CanRequestShipStatus::CanRequest)
                yard.AddFrigateRequest(lancer, 0);
        }
        if (yard.GetCanRequestCapitalShipStatus(cruiser, 0, false, false, false, false) ==
            CanRequestShipStatus::CanRequest)
            yard.AddCapitalShipRequest(cruiser, 0);
    }
}

const std::vector<TracePoint>& FactoryTrace()
{
    static const std::vector<TracePoint> pinned = {{0, -1132844378}, {100, 1468664369}, {200, -1409611311}, {300, -999434932}, {400, -1075008084}, {500, -568465824}, {600, -1283734360}, {700, -16713617}, {800, -984210513}, {900, -197246412}, {1000, -997269580}, {1100, 1461653922}, {1200, 567701059}, {1300, 370100183}, {1400, 1468038403}, {1500, -742052776}, {1600, 1157844254}, {1700, 1325675729}, {1800, -401219577}, {1900, 514051584}, {2000, -208862117}, {2100, 849122749}, {2200, -2036691757}, {2300, -643794513}, {2400, 968508419}, {2500, -331909851}, {2600, -1937510243}, {2700, -366743436}, {2800, -297415445}, {2900, -1556677725}, {3000, -1128973673}, {3100, -1462339650}, {3200, -888762599}, {3300, -2137858581}, {3400, -1311253303}, {3500, 641372157}, {3600, -1182223763}, {3700, -2144467372}, {3800, 1741355634}, {3900, -1422561932}, {4000, 2031822987}, {4100, -1057943999}, {4200, 182132671}, {4300, 825234447}, {4400, 1881873592}, {4500, 1909799325}, {4600, 818922510}, {4700, -1377120360}, {4800, -1489455656}, {4900, 1446764689}, {5000, -82518780}, {5100, 951050149}, {5200, 1799953720}, {5300, -79673599}, {5400, 1300081226}, {5500, -1382589018}, {5600, 625538826}, {5700, -1148763473}, {5800, -2035908699}, {5900, -1179081889}, {6000, 2078882870}, {6100, 309271933}, {6200, 322501626}, {6300, -701034084}, {6400, -1466857246}};
    return pinned;
}

class Factory : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& record : constants->fleetSupply.records)
            record.fleetSupplyScalar = 1.0f;
        for (auto& record : constants->buildSpeed.records) {
            record.shipBuildRateGameSpeedScalar = 5.0f;
            record.moduleBuildRateGameSpeedScalar = 4.0f;
        }
        scenario.LoadStrings();
        scenario.PlaceRivals(Price(20000.0f, 20000.0f, 20000.0f));
        planet = scenario.PlaceTerranWorld(kFactoryOrigin, {150000.0f, 0.0f, 0.0f});
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        // Made by the planet's ship builder, it becomes the planet's own.
        EntityDefName builder(u"FrigateBuilder");
        constructor = Yard().SpawnShip(0, builder, nullptr, false);
        // It waits on the ring between the two yards' places.
        constructor->GetISpatialModification()->GetModifiableBasis().position =
            scenario.OnModuleRing(*planet, u"ModuleFrigateYard", 2.4f);
        scenario.Flush();
        for (int32_t player = 0; player < 2; ++player)
            scenario.PlayerAt(player).economy.UpdateShipSlots();
        scenario.World().Start();
        const int32_t planetId = planet->id;
        scenario.actions = [planetId](GalaxyScenario& world, int32_t tick) {
            RunFactory(world, *world.World().FindEntityByID(planetId), tick);
        };
    }

    PlanetModules& Modules() const { return *planet->GetIPlanet()->GetModules(); }
    IShipBuilder& Yard() const { return *planet->GetIShipBuilder(); }
    PlayerFacet& Player() { return scenario.PlayerAt(0); }
    void RunThroughASave(bool binary)
    {
        const int32_t planetId = planet->id;
        scenario.afterLoad = [this, planetId] { planet = scenario.World().FindEntityByID(planetId); };
        scenario.RunThroughSaves(kFactoryTicks, {{kFactorySaveTick, binary}});
        EXPECT_EQ(scenario.Trace(), FactoryTrace());
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    Entity* planet = nullptr;
    Entity* constructor = nullptr;
};

TEST_F(Factory, TheYardsAreBuiltOneAfterTheOtherThenTheShipsFlyToTheRallyPoint)
{
    TestKit::RecordedGameEvents events;
    TestKit::RecordedShipSpawns spawns;
    scenario.RunTicks(kFactoryTicks);
    EXPECT_EQ(scenario.Trace(), FactoryTrace());

    ASSERT_EQ(Modules().ModuleConstructors().Count(), 1);
    EXPECT_EQ(Modules().ModuleConstructors().Front(), constructor);
    // Both yards finished, paid in full when placed.
    ASSERT_EQ(Modules().AllModules().Count(), 2);
    for (Entity* module : Modules().AllModules())
        EXPECT_TRUE(module->GetIBuildOverTime()->IsConstructionFinished()) << module->id;
    EXPECT_EQ(Player().economy.GetResource(kResourceMetal, false), 20000.0f - 18000.0f - 3 * 120.0f);
    EXPECT_EQ(events.Texts(GameEventType::ModuleComplete).size(), 2u);

    // Every order built; the constructor and three lancers, the cruiser
    // named and listed among the capital ships the player has built.
    EXPECT_TRUE(Yard().Requests().IsEmpty());
    EXPECT_EQ(Player().entities.ownedFrigates.Count(), 4);
    ASSERT_EQ(Player().entities.ownedCapitalShips.Count(), 1);
    Entity* cruiser = Player().entities.ownedCapitalShips.Front();
    EntityDefName cruiserType(u"CapitalShipCruiser");
    cruiserType.Resolve();
    ASSERT_EQ(Player().entities.builtCapitalShipTypes.Count(), 1);
    EXPECT_EQ(Player().entities.builtCapitalShipTypes[0], cruiserType.defIndex);
    // The race lists no frigate on its build pages, so no queue of them
    // holds a lancer's message back: each speaks.
    EXPECT_EQ(events.Texts(GameEventType::PlayerFrigateCreated).size(), 3u);
    EXPECT_EQ(events.Texts(GameEventType::PlayerCapitalShipCreated).size(), 1u);

    // The ships hold their supply: 4 x 8 for the frigates, 50 for the
    // cruiser with its capital-ship slot.
    const PlayerEconomyShipSlots& slots = Player().economy.shipSlots;
    EXPECT_EQ(slots.supplySlotsUsedByFrigates.value, 32.0f);
    EXPECT_EQ(slots.supplySlotsUsedByCapitalShips.value, 50.0f);
    EXPECT_EQ(slots.usedCapitalShipSlots.value, 1);

    // Each ship appeared out along its yard's third axis and was heard;
    // only the capital ship was pinned (frigates are not by default).
    ASSERT_EQ(spawns.spawns.size(), 4u);
    int32_t pinned = 0;
    for (const TestKit::RecordedShipSpawns::Spawn& spawn : spawns.spawns)
        pinned += spawn.pinned ? 1 : 0;
    EXPECT_EQ(pinned, 1);
    EXPECT_TRUE(spawns.spawns.back().pinned);
    Entity* frigateYard = Modules().AllModules().Front();
    Entity* capitalYard = Modules().AllModules().Back();
    for (const TestKit::RecordedShipSpawns::Spawn& spawn : spawns.spawns) {
        Entity* ship = scenario.World().FindEntityByID(spawn.id);
        ASSERT_NE(ship, nullptr);
        const ISpatial& yard = *(ship == cruiser ? capitalYard : frigateYard)->GetISpatial();
        const GalaxyPosition launch = yard.GetBasis().position.Offset(
            yard.GetBasis().orientation.Row(2) * (yard.GetRadius() + 2.0f * ship->GetISpatial()->GetRadius()));
        EXPECT_LT(Vector3Length(launch.GetOffsetTo(spawn.position)), 1.0f) << spawn.id;
    }
    const GalaxyPosition rally = planet->GetISpatial()->GetBasis().position.Offset(kFactoryRally);
    for (Entity* ship : Player().entities.ownedFrigates) {
        if (ship == constructor)
            continue;
        EXPECT_LT(Vector3Length(rally.GetOffsetTo(ship->GetISpatial()->GetBasis().position)), 1500.0f) << ship->id;
    }

    // The tutorial heard of it all.
    const TutorialEvents& tutorial = *scenario.World().GetTutorialEvents();
    for (const TutorialEvent event : {TutorialEvent::ModuleCreated, TutorialEvent::ModuleCompleted,
                                      TutorialEvent::ShipCreated, TutorialEvent::RallyPointSet})
        EXPECT_TRUE(tutorial.IsSet(event)) << static_cast<int32_t>(event);
}

// Saved state is outside data: a request count beyond the requests saved
// costs only those present, a module list naming a ship or a constructor
// list naming a module drops the entry, a per-player count beyond the ten
// players reads ten, and supply held that is no number reads none.
TEST_F(Factory, SavedModuleListsRequestCountsAndSlotsAreChecked)
{
    scenario.RunTicks(kFactorySaveTick);
    const int32_t planetId = planet->id;
    const int32_t constructorId = constructor->id;
    const int32_t yardId = Modules().AllModules().Front()->id;
    std::string saved = scenario.Save(false);
    const auto replace = [&saved](const std::string& from, const std::string& to) {
        const size_t at = saved.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    };
    const std::string yard = std::to_string(yardId);
    const std::string ship = std::to_string(constructorId);
    replace("\t\tallModules 2\r\n\t\tid " + yard, "\t\tallModules 2\r\n\t\tid " + ship);
    replace("\t\tmoduleConstructors 1\r\n\t\tid " + ship, "\t\tmoduleConstructors 1\r\n\t\tid " + yard);
    replace("playerModuleCount\r\n\t\t\tplayerCount 10", "playerModuleCount\r\n\t\t\tplayerCount 4000");
    replace("\tshipRequestCount 3\r\n", "\tshipRequestCount 3000000\r\n");
    replace("slotsUsedByFrigates\r\n\t\tplayerCount 10\r\n\t\tvalue 16.00 Bits=1098907648",
            "slotsUsedByFrigates\r\n\t\tplayerCount 10\r\n\t\tvalue 16.00 Bits=2143289344");
    EXPECT_FALSE(scenario.Load(saved)) << "its checksum no longer matches";
    planet = scenario.World().FindEntityByID(planetId);
    ASSERT_NE(planet, nullptr);
    ASSERT_EQ(Modules().AllModules().Count(), 1);
    EXPECT_NE(Modules().AllModules().Front()->id, constructorId);
    EXPECT_TRUE(Modules().ModuleConstructors().IsEmpty());
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 2);
    EXPECT_EQ(Yard().Requests().Count(), 3);
    EXPECT_EQ(Yard().SlotsUsedByFrigates(0), 0.0f);
    // It runs on.
    scenario.RunTicks(200);
}

TEST_F(Factory, ItGoesOnThroughASaveInText)
{
    RunThroughASave(false);
}

TEST_F(Factory, ItGoesOnThroughASaveInBinary)
{
    RunThroughASave(true);
}

} // namespace
} // namespace Tarv
