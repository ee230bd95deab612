// Ship building at a planet: player 0 (the local player) holds a foundry
// star base there, whose first stage builds frigates at twice the rate
// ("FrigateBuildRate" 2: build times halved). The planet has no owner, so
// prices are the definitions' own. A lancer costs 450 / 120 / 30 and 8
// supply and takes 30 s, 15 s at the foundry: with the planet pass's step
// of 0.5 s every 50 ticks that is 30 steps. A cruiser costs 2000 / 600 /
// 300 and 50 supply. The race's trade research gives every player 100
// supply (the fleet-supply scalar is 1 here) and 2 capital-ship slots.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "facets/OwnedByPlayer.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IScuttle.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IName.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IShipBuilder.h"
#include "facets/production/IShipBuilderFactory.h"
#include "facets/units/ICapitalShip.h"
#include "files/Settings.h"
#include "foundation/GameClock.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/ScopedSwitch.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"
#include "support/RecordedShipSpawns.h"
#include "support/ScopedSetting.h"
#include "support/SoundTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;
using RequestStatus = CanRequestShipStatus;

const GalaxyPosition kShipYardOrigin(0, 0, 0, {40000.0f, 40000.0f, 40000.0f});
const Price kLancerPrice(450.0f, 120.0f, 30.0f);
const Price kCruiserPrice(2000.0f, 600.0f, 300.0f);

float YardDistance(const GalaxyPosition& a, const GalaxyPosition& b)
{
    return Vector3Length(a.GetOffsetTo(b));
}

bool SamePrice(const Price& a, const Price& b)
{
    return a.credits == b.credits && a.metal == b.metal && a.crystal == b.crystal;
}

class ShipYard : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (auto& record : constants->fleetSupply.records)
            record.fleetSupplyScalar = 1.0f;
        const Price means(5000.0f, 2000.0f, 1000.0f);
        // The name pools are filled from the string table as the players
        // are made.
        scenario.LoadStrings();
        scenario.PlaceRivals(means);
        star = scenario.PlaceStar(u"StarYellow", kShipYardOrigin);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        foundry = scenario.BuildStarBase(u"StarBaseFoundry", *builder);
        scenario.Flush();
        for (int32_t player = 0; player < 2; ++player)
            scenario.PlayerAt(player).economy.UpdateShipSlots();
        scenario.World().Start();
    }

    IShipBuilder& Yard() const { return *planet->GetIShipBuilder(); }
    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }
    Price Held(int32_t index)
    {
        const PlayerEconomy& economy = Player(index).economy;
        return Price(economy.GetResource(kResourceCredits, false), economy.GetResource(kResourceMetal, false),
                     economy.GetResource(kResourceCrystal, false));
    }
    // Runs to just past the next tick that steps the planets, count times.
    void Steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            scenario.RunTicks((50 - GetGameTick() % 50) % 50 + 1);
    }
    // A finished ship-factory module of the role, made for the planet's
    // owner through its module list (placed on the ring, a turn apart).
    IShipBuilderFactory& AddModule(PlanetModuleRoleType role)
    {
        EntityDefName name(role == PlanetModuleRoleType::FRIGATEFACTORY ? u"ModuleFrigateYard" : u"ModuleCapitalYard");
        PlanetModules& list = *planet->GetIPlanet()->GetModules();
        const float middle =
            0.5f * (list.GetMinModulePlacementRadius(name) + list.GetMaxModulePlacementRadius(name));
        const float turn = 2.0f + 0.8f * static_cast<float>(modules.size());
        const GalaxyPosition at = planet->GetISpatial()->GetBasis().position.Offset(
            Vector3{middle * std::cos(turn), 0.0f, middle * std::sin(turn)});
        // Forced, it is built at once.
        Entity* module = list.CreateModule(at, nullptr, name, true, false, false, true);
        EXPECT_NE(module, nullptr);
        modules.push_back(module);
        return *module->GetIShipBuilderFactory();
    }
    // Takes the module from the galaxy, as a scuttle or its death would.
    void RemoveModule(IShipBuilderFactory& factory)
    {
        for (auto module = modules.begin(); module != modules.end(); ++module) {
            if ((*module)->GetIShipBuilderFactory() == &factory) {
                scenario.World().QueueEntityRemoval(*module);
                modules.erase(module);
                break;
            }
        }
        scenario.Flush();
    }
    static bool EffectsRunning(IShipBuilderFactory& factory)
    {
        const auto& module = dynamic_cast<const IBuildEffectHolder&>(factory);
        return module.GetBuildingRequest() != nullptr;
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    Entity* foundry = nullptr;
    std::vector<Entity*> modules;
    EntityDefName lancer{u"FrigateLancer"};
    EntityDefName cruiser{u"CapitalShipCruiser"};
    EntityDefName none;
};

// --- Ordering ---------------------------------------------------------------------------

TEST_F(ShipYard, TheFoundryBuildsFrigatesForItsOwnerAtAPlanetItDoesNotOwn)
{
    EXPECT_EQ(foundry->GetIShipBuilderFactory()->GetBuildTimeMultiplier(), 0.5f);
    // Its name is the first of its owner's star-base pool.
    EXPECT_EQ(foundry->GetIScuttle()->GetScuttleName(), u"Benchmark");
    EXPECT_FALSE(foundry->GetIShipBuilderFactory()->RequiresOrbitBodyOwnership());
    // A non-owner with no star base there has no frigate factory, and no
    // one has a capital-ship factory without the planet's modules.
    const struct {
        int32_t player;
        bool capital;
        RequestStatus expected;
    } cases[] = {{0, false, RequestStatus::CanRequest},
                 {1, false, RequestStatus::NoFrigateFactories},
                 {0, true, RequestStatus::NoCapitalShipFactories},
                 {1, true, RequestStatus::NoCapitalShipFactories}};
    for (const auto& c : cases) {
        EntityDefName& type = c.capital ? cruiser : lancer;
        const RequestStatus status = c.capital ? Yard().GetCanRequestCapitalShipStatus(type, c.player, false, false, false, false)
                                        : Yard().GetCanRequestFrigateStatus(type, c.player, false, false, false, false);
        EXPECT_EQ(status, c.expected) << c.player << " " << c.capital;
    }
    EXPECT_EQ(IShipBuilder::GetCanRequestShipStatusStringID(RequestStatus::NoPlayerOwner),
              u"IDS_CANREQUESTSHIPSTATUS_NOPLAYEROWNER");
}

// The foundry is a frigate factory exactly while it is among the planet's
// children: as built, and after a save whose planet lists no star base
// (its children still hold the foundry); gone from the galaxy it serves no
// more, and a new one serves again.
TEST_F(ShipYard, AStarBaseServesWhileItIsAmongThePlanetsChildrenWhateverItsStarBaseListSays)
{
    const auto frigates = [this](int32_t player) {
        return Yard().GetCanRequestFrigateStatus(lancer, player, false, false, false, false);
    };
    for (const bool damagedSave : {false, true}) {
        SCOPED_TRACE(damagedSave);
        if (damagedSave) {
            const int32_t planetId = planet->id;
            const int32_t foundryId = foundry->id;
            std::string saved = scenario.Save(false);
            ASSERT_EQ(TestKit::SavedIds(saved, "numStarBases"), std::vector<int32_t>{foundry->id});
            ASSERT_TRUE(TestKit::ReplaceSavedIds(saved, "numStarBases", {}));
            scenario.Load(saved);
            planet = scenario.World().FindEntityByID(planetId);
            foundry = scenario.World().FindEntityByID(foundryId);
            ASSERT_NE(planet, nullptr);
            ASSERT_NE(foundry, nullptr);
            ASSERT_EQ(foundry->GetIChild()->GetParent(), planet);
            ASSERT_TRUE(planet->GetIParent()->List(IParent::kStarBases).IsEmpty());
        }
        EXPECT_EQ(frigates(0), RequestStatus::CanRequest);
        EXPECT_EQ(frigates(1), RequestStatus::NoFrigateFactories);
        scenario.World().QueueEntityRemoval(foundry);
        scenario.Flush();
        EXPECT_EQ(frigates(0), RequestStatus::NoFrigateFactories);
        Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        foundry = scenario.BuildStarBase(u"StarBaseFoundry", *builder);
        scenario.Flush();
        ASSERT_NE(foundry, nullptr);
        EXPECT_EQ(frigates(0), RequestStatus::CanRequest);
        EXPECT_EQ(frigates(1), RequestStatus::NoFrigateFactories);
    }
}

TEST_F(ShipYard, AnOrderIsPaidHoldsItsSupplyAndACancelGivesItBack)
{
    const Price start = Held(0);
    Yard().AddFrigateRequest(lancer, 0);
    Yard().AddFrigateRequest(lancer, 0);
    EXPECT_EQ(Held(0).credits, start.credits - 2 * kLancerPrice.credits);
    EXPECT_EQ(Held(0).metal, start.metal - 2 * kLancerPrice.metal);
    EXPECT_EQ(Yard().SlotsUsedByFrigates(0), 16.0f);
    EXPECT_EQ(Yard().CountRequestsOfType(none, lancer, 0, false), 2);
    const PlayerEconomyShipSlots& slots = Player(0).economy.shipSlots;
    EXPECT_EQ(slots.supplySlotsUsedByFrigateRequests.value, 16.0f);
    EXPECT_EQ(slots.maxQueuedSupplySlots, 100.0f);
    // A pending order counts before its command runs, a pending cancel
    // takes one away.
    Yard().AddFakeRequest(lancer, 0, true, false);
    EXPECT_EQ(Yard().CountRequestsOfType(none, lancer, 0, true), 3);
    Yard().RemoveFakeRequest(lancer, 0, true, false);
    Yard().AddFakeRequest(lancer, 0, false, false);
    EXPECT_EQ(Yard().CountRequestsOfType(none, lancer, 0, true), 1);
    Yard().RemoveFakeRequest(lancer, 0, false, false);
    // Nothing built yet: the cancel refunds what the economy gives back of
    // a price not started.
    const Price refund = Player(0).GetRefundPrice(planet, kLancerPrice, 0.0f);
    Yard().RemoveFrigateRequest(lancer, 0);
    EXPECT_EQ(Held(0).credits, start.credits - 2 * kLancerPrice.credits + refund.credits);
    EXPECT_EQ(Yard().SlotsUsedByFrigates(0), 8.0f);
    EXPECT_EQ(slots.supplySlotsUsedByFrigateRequests.value, 8.0f);
}

TEST_F(ShipYard, SupplyAndResourcesStopAnOrderInTheirTurn)
{
    // The lancer that built the foundry holds 8 of the 100 supply; eleven
    // more need 88 and a twelfth does not fit.
    for (int32_t i = 0; i < 11; ++i)
        Yard().AddFrigateRequest(lancer, 0);
    EXPECT_EQ(Yard().GetCanRequestFrigateStatus(lancer, 0, false, false, false, false), RequestStatus::NotEnoughShipSlots);
    EXPECT_EQ(Yard().GetCanRequestFrigateStatus(lancer, 0, false, false, true, false), RequestStatus::NotEnoughCredits);
    {
        TestKit::ScopedSwitch noLimits(GetDebugBuildSwitches().noSlotRestrictions);
        EXPECT_EQ(Yard().GetCanRequestFrigateStatus(lancer, 0, false, false, false, false), RequestStatus::NotEnoughCredits);
    }
    // Already paid: only the factory and the slots are asked.
    EXPECT_EQ(Yard().GetCanRequestFrigateStatus(lancer, 0, true, false, true, false), RequestStatus::CanRequest);
}

// --- Capital ships at the planet's own factories -------------------------------------------

TEST_F(ShipYard, TheFirstCapitalShipIsFreeWhileNoneIsQueuedAndRefundsNothing)
{
    planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    AddModule(PlanetModuleRoleType::CAPITALSHIPFACTORY);
    EXPECT_EQ(Yard().GetCanRequestCapitalShipStatus(cruiser, 1, false, false, false, false),
              RequestStatus::NoCapitalShipFactories);
    EXPECT_TRUE(SamePrice(Yard().GetShipPrice(0, none, cruiser, false, false), Price()));
    const Price start = Held(0);
    Yard().AddCapitalShipRequest(cruiser, 0);
    EXPECT_TRUE(SamePrice(Held(0), start));
    // The second costs the full price, and so would the first now.
    const Price full = Yard().GetShipPrice(0, none, cruiser, false, false);
    EXPECT_EQ(full.credits, GetPriceForOwner(planet, kCruiserPrice).credits);
    EXPECT_GT(full.credits, 0.0f);
    Yard().AddCapitalShipRequest(cruiser, 0);
    EXPECT_EQ(Held(0).credits, start.credits - full.credits);
    // The last queued goes first and gives back what it cost; the free one
    // gives nothing.
    Yard().RemoveCapitalShipRequest(cruiser, 0);
    const Price afterSecond = Held(0);
    EXPECT_GT(afterSecond.credits, start.credits - full.credits);
    Yard().RemoveCapitalShipRequest(cruiser, 0);
    EXPECT_TRUE(SamePrice(Held(0), afterSecond));
    EXPECT_TRUE(Yard().Requests().IsEmpty());
}

TEST_F(ShipYard, TwoFactoriesBuildTheFirstTwoRequestsOfTheirPlayerAndTheThirdWaits)
{
    // Player 1 owns the planet and its two frigate factories; player 0's
    // order between its own is built by the foundry.
    planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
    IShipBuilderFactory& first = AddModule(PlanetModuleRoleType::FRIGATEFACTORY);
    IShipBuilderFactory& second = AddModule(PlanetModuleRoleType::FRIGATEFACTORY);
    Yard().AddFrigateRequest(lancer, 1);
    Yard().AddFrigateRequest(lancer, 0);
    Yard().AddFrigateRequest(lancer, 1);
    Yard().AddFrigateRequest(lancer, 1);
    Steps(1);
    std::vector<float> progress;
    for (const IShipBuilder::ShipRequest& request : Yard().Requests())
        progress.push_back(request.progress);
    // 30 s at a module (0.5 / 30 a step), 15 s at the foundry.
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress[0], 0.5f / 30.0f);
    EXPECT_FLOAT_EQ(progress[1], 0.5f / 15.0f);
    EXPECT_FLOAT_EQ(progress[2], 0.5f / 30.0f);
    EXPECT_EQ(progress[3], 0.0f);
    // The planet's factories in the order it made them.
    auto third = Yard().Requests().Begin();
    ++third;
    ++third;
    EXPECT_EQ(first.GetBuildingRequest(), &Yard().Requests().Front());
    EXPECT_EQ(second.GetBuildingRequest(), &*third);
    EXPECT_TRUE(EffectsRunning(first));
    EXPECT_TRUE(EffectsRunning(second));
    // Capital ships need a capital-ship factory even at the owner's planet.
    EXPECT_EQ(Yard().GetCanRequestCapitalShipStatus(cruiser, 1, false, false, false, false),
              RequestStatus::NoCapitalShipFactories);
    // Losing every factory cancels the player's queue at the next step,
    // and the factories stop.
    RemoveModule(first);
    RemoveModule(second);
    Steps(1);
    EXPECT_EQ(Yard().CountRequestsOfType(none, lancer, 1, false), 0);
    EXPECT_EQ(Yard().CountRequestsOfType(none, lancer, 0, false), 1);
    EXPECT_EQ(Player(1).economy.shipSlots.supplySlotsUsedByFrigateRequests.value, 0.0f);
}

// A planet changing hands: the old owner's orders that no factory serves
// any more go, refunded, and it loses its rally point there; the foundry's
// owner keeps its orders, which never needed the planet.
TEST_F(ShipYard, AnOwnerChangeCancelsTheOrdersNoFactoryServesAnyMore)
{
    planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
    AddModule(PlanetModuleRoleType::FRIGATEFACTORY);
    Yard().AddFrigateRequest(lancer, 1);
    Yard().AddFrigateRequest(lancer, 0);
    Yard().SetRallyTarget(planet, 1);
    Yard().SetRallyTarget(planet, 0);
    const Price paid = Held(1);
    planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    EXPECT_EQ(Yard().CountRequestsOfType(none, lancer, 1, false), 0);
    EXPECT_EQ(Yard().CountRequestsOfType(none, lancer, 0, false), 1);
    EXPECT_EQ(Held(1).credits, paid.credits + Player(1).GetRefundPrice(planet, kLancerPrice, 0.0f).credits);
    EXPECT_EQ(Yard().GetRallyPoint(1).target, nullptr);
    EXPECT_EQ(Yard().GetRallyPoint(0).target, planet);
    EXPECT_FALSE(EffectsRunning(*modules.front()->GetIShipBuilderFactory()));
}

TEST_F(ShipYard, AFactoryOfTheOldOwnerStopsBuildingWhenThePlanetChangesHands)
{
    planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
    IShipBuilderFactory& yard = AddModule(PlanetModuleRoleType::FRIGATEFACTORY);
    Yard().AddFrigateRequest(lancer, 1);
    Steps(1);
    EXPECT_TRUE(EffectsRunning(yard));
    planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    EXPECT_EQ(yard.GetBuildingRequest(), nullptr);
    EXPECT_FALSE(EffectsRunning(yard));
}

TEST_F(ShipYard, WithInstantBuildTimesEveryRequestThatMayProgressCompletesAtTheNextStep)
{
    TestKit::ScopedSwitch instant(GetDebugBuildSwitches().instantBuildTimes);
    TestKit::RecordedGameEvents events;
    Yard().AddFrigateRequest(lancer, 0);
    Steps(1);
    EXPECT_TRUE(Yard().Requests().IsEmpty());
    ASSERT_EQ(Player(0).entities.ownedFrigates.Count(), 2);
    Entity* built = Player(0).entities.ownedFrigates.Back();
    // Out of the foundry along its third axis, clear of both hulls.
    const float apart =
        YardDistance(foundry->GetISpatial()->GetBasis().position, built->GetISpatial()->GetBasis().position);
    EXPECT_NEAR(apart, foundry->GetISpatial()->GetRadius() + 2.0f * built->GetISpatial()->GetRadius(), 50.0f);
    EXPECT_EQ(built->GetIChild()->GetParent(), planet);
    int32_t created = 0;
    for (const GameEvent& event : events.events)
        created += event.type == GameEventType::PlayerFrigateCreated ? 1 : 0;
    EXPECT_EQ(created, 1);
}

TEST_F(ShipYard, ACapitalShipSpawnedTakesTheNextNameOfItsPlayersPoolAndIsItsFirst)
{
    Entity* first = Yard().SpawnShip(0, cruiser, nullptr, false);
    Entity* second = Yard().SpawnShip(0, cruiser, nullptr, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::u16string_view names[] = {u"Lantern", u"Sextant", u"Plumb Line"};
    const std::u16string_view a = first->GetIName()->GetName();
    const std::u16string_view b = second->GetIName()->GetName();
    // Consecutive entries of the pool, from where its drawn cursor stood.
    int32_t at = -1;
    for (int32_t i = 0; i < 3; ++i)
        at = names[i] == a ? i : at;
    ASSERT_NE(at, -1) << std::string(a.begin(), a.end());
    EXPECT_EQ(b, names[(at + 1) % 3]);
    EXPECT_EQ(first->GetIName()->GetMaxNameLength(), 13);
    EXPECT_TRUE(first->GetICapitalShip()->isFirstCapitalShip);
    EXPECT_FALSE(second->GetICapitalShip()->isFirstCapitalShip);
    EXPECT_TRUE(Player(0).economy.hasBuiltFirstCapitalShip);
    // With no capital-ship factory, the foundry launches it.
    EXPECT_EQ(first->GetIChild()->GetParent(), planet);
}

TEST_F(ShipYard, ARallyPointOnAnEntityLeavingTheGalaxyIsCleared)
{
    Yard().SetRallyOffset({0.0f, 0.0f, 6000.0f}, 0, foundry);
    EXPECT_TRUE(Yard().GetRallyPoint(0).useRallyOffset);
    scenario.World().QueueEntityRemoval(foundry);
    scenario.Flush();
    EXPECT_EQ(Yard().GetRallyPoint(0).target, nullptr);
    EXPECT_FALSE(Yard().GetRallyPoint(0).useRallyOffset);
}

// The local player's rally point shows its marker with the interface
// sound each time it is set; another player's rally point is not seen.
TEST_F(ShipYard, TheLocalPlayersRallyPointSoundsAsItsMarkerIsShown)
{
    TestKit::SoundBench sounds;
    sounds.Load({{}, {TestKit::EffectRecord(u"UI_COMMON_SHOWRALLY", SoundType::UI)}, {}});
    const auto rallySounds = [&sounds] {
        int32_t count = 0;
        for (const auto& [id, voice] : sounds.device.Voices())
            count += voice.file == u"UI_COMMON_SHOWRALLY.wav" ? 1 : 0;
        return count;
    };
    Yard().SetRallyTarget(planet, 1);
    EXPECT_EQ(rallySounds(), 0);
    Yard().SetRallyTarget(planet, 0);
    EXPECT_EQ(rallySounds(), 1);
    Yard().SetRallyOffset({0.0f, 0.0f, 6000.0f}, 0, planet);
    EXPECT_EQ(rallySounds(), 2);
    // Without a target nothing is shown.
    Yard().SetRallyTarget(nullptr, 0);
    EXPECT_EQ(rallySounds(), 2);
    EXPECT_FALSE(Yard().RallyMarker().IsShown());
}

// A new ship of the local player speaks its creation sound; the settings
// pin capital ships, and frigates other than cargo ships, constructors and
// scouts. Another player's ships are neither heard nor pinned.
TEST_F(ShipYard, NewShipsOfTheLocalPlayerArePinnedAsItsSettingsSay)
{
    struct Case {
        const char16_t* ship;
        int32_t player;
        bool capitalSetting;
        bool frigateSetting;
        bool heard;
        bool pinned;
    };
    const Case cases[] = {
        {u"CapitalShipCruiser", 0, true, false, true, true},
        {u"CapitalShipCruiser", 0, false, true, true, false},
        {u"FrigateLancer", 0, true, false, true, false},
        {u"FrigateLancer", 0, false, true, true, true},
        {u"FrigatePicket", 0, true, true, true, false},
        {u"FrigateBuilder", 0, true, true, true, false},
        {u"FrigateLancer", 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        TestKit::ScopedSetting capitals(kSettingAutoPinCapitalShips, c.capitalSetting);
        TestKit::ScopedSetting frigates(kSettingAutoPinFrigates, c.frigateSetting);
        TestKit::RecordedShipSpawns spawns;
        EntityDefName type(c.ship);
        ASSERT_NE(Yard().SpawnShip(c.player, type, nullptr, false), nullptr);
        ASSERT_EQ(spawns.spawns.size(), c.heard ? 1u : 0u) << static_cast<int32_t>(&c - cases);
        if (c.heard) {
            EXPECT_EQ(spawns.spawns.front().pinned, c.pinned) << static_cast<int32_t>(&c - cases);
        }
    }
}

// --- The scenario ---------------------------------------------------------------------------

constexpr int32_t kYardTicks = 7000;
constexpr int32_t kYardSaveTick = 2000;
const Vector3 kRallyOffset{0.0f, 0.0f, 6000.0f};

void RunYard(GalaxyScenario& world, Entity& planet, int32_t tick)
{
    IShipBuilder& yard = *planet.GetIShipBuilder();
    EntityDefName lancer(u"FrigateLancer");
    EntityDefName cruiser(u"CapitalShipCruiser");
    if (tick == 1) {
        yard.SetRallyOffset(kRallyOffset, 0, &planet);
        for (int32_t i = 0; i < 3; ++i) {
            if (yard.GetCanRequestFrigateStatus(lancer, 0, false, false, false, false) == RequestStatus::CanRequest)
                yard.AddFrigateRequest(lancer, 0);
        }
    }
    if (tick == 10)
        yard.SpawnShip(0, cruiser, nullptr, false);
    (void)world;
}

const std::vector<TracePoint>& YardTrace()
{
    static const std::vector<TracePoint> pinned = {{0, 1383400733}, {100, -299962335}, {200, -1911748232}, {300, -973667091}, {400, -1359185486}, {500, 484586756}, {600, 337486700}, {700, -45295253}, {800, -1699057350}, {900, -26821073}, {1000, 1836249866}, {1100, 1543317489}, {1200, 565565219}, {1300, -2125786661}, {1400, 1346189320}, {1500, -1963245009}, {1600, -1807371992}, {1700, 1294648548}, {1800, -1902345603}, {1900, -1035109815}, {2000, -60090801}, {2100, -1910092075}, {2200, -2008028015}, {2300, -2117467590}, {2400, 411823828}, {2500, -797513898}, {2600, 1822046131}, {2700, 839009935}, {2800, 445237977}, {2900, -388234509}, {3000, 1104686516}, {3100, 1513685751}, {3200, -654786297}, {3300, -1330743862}, {3400, -2019966976}, {3500, -845308458}, {3600, 1734256139}, {3700, -1089471408}, {3800, -1941131592}, {3900, -20110352}, {4000, -2041712187}, {4100, 2089532698}, {4200, 891318743}, {4300, -332468124}, {4400, 113436994}, {4500, -981464059}, {4600, -1099096824}, {4700, -1764300462}, {4800, -558262752}, {4900, -1570132943}, {5000, -976180099}, {5100, 1547677706}, {5200, -693584952}, {5300, -1478819774}, {5400, 2088815442}, {5500, -1041854485}, {5600, -365033164}, {5700, -1584115255}, {5800, -1605204693}, {5900, -1688961796}, {6000, -975575493}, {6100, 2076057906}, {6200, -549824851}, {6300, -894224213}, {6400, 667063375}, {6500, -5349217}, {6600, 443200039}, {6700, -1992969300}, {6800, -1101984297}, {6900, 1895186146}};
    return pinned;
}

class ShipYardScenario : public ShipYard {
protected:
    void SetUp() override
    {
        ShipYard::SetUp();
        const int32_t planetId = planet->id;
        scenario.actions = [planetId](GalaxyScenario& world, int32_t tick) {
            RunYard(world, *world.World().FindEntityByID(planetId), tick);
        };
    }
    void RunThroughASave(bool binary)
    {
        scenario.RunThroughSaves(kYardTicks, {{kYardSaveTick, binary}});
        EXPECT_EQ(scenario.Trace(), YardTrace());
    }
};

TEST_F(ShipYardScenario, ThreeFrigatesAppearAtTheFoundryAndFlyToTheRallyPoint)
{
    TestKit::RecordedGameEvents events;
    scenario.RunTicks(kYardTicks);
    EXPECT_EQ(scenario.Trace(), YardTrace());
    EXPECT_TRUE(Yard().Requests().IsEmpty());
    EXPECT_EQ(Yard().SlotsUsedByFrigates(0), 0.0f);
    // The builder and three new lancers; the cruiser named from the pool.
    const EntityList& frigates = Player(0).entities.ownedFrigates;
    ASSERT_EQ(frigates.Count(), 4);
    ASSERT_EQ(Player(0).entities.ownedCapitalShips.Count(), 1);
    EXPECT_FALSE(Player(0).entities.ownedCapitalShips.Front()->GetIName()->GetName().empty());
    const GalaxyPosition rally = planet->GetISpatial()->GetBasis().position.Offset(kRallyOffset);
    for (auto it = std::next(frigates.begin()); it != frigates.end(); ++it) {
        const float distance = YardDistance(rally, (*it)->GetISpatial()->GetBasis().position);
        EXPECT_LT(distance, 1500.0f) << (*it)->id;
    }
    int32_t created = 0;
    for (const GameEvent& event : events.events)
        created += event.type == GameEventType::PlayerFrigateCreated ? 1 : 0;
    EXPECT_EQ(created, 3);
}

// Saved requests are outside data: a request of a player that is none, or
// of no ship, is dropped; progress is held to 0 to 1; a rally-point count
// beyond the ten players costs only what is there.
TEST_F(ShipYardScenario, SavedRequestsAndRallyPointsAreChecked)
{
    scenario.RunTicks(kYardSaveTick);
    std::string saved = scenario.Save(false);
    const auto replace = [&saved](const std::string& from, const std::string& to) {
        const size_t at = saved.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    };
    replace("\t\trequestingPlayerIndex 0\r\n", "\t\trequestingPlayerIndex 12\r\n");
    replace("ConstructionPercentage 0.00 Bits=0", "ConstructionPercentage 7.00 Bits=1088421888");
    replace("rallyPointInfoCount 10", "rallyPointInfoCount 4000");
    const int32_t planetId = planet->id;
    EXPECT_FALSE(scenario.Load(saved)) << "its checksum no longer matches";
    Entity* body = scenario.World().FindEntityByID(planetId);
    ASSERT_NE(body, nullptr);
    const IShipBuilder::RequestList& requests = body->GetIShipBuilder()->Requests();
    ASSERT_EQ(requests.Count(), 1);
    EXPECT_EQ(requests.Front().playerIndex, 0);
    EXPECT_EQ(requests.Front().progress, 1.0f);
    EXPECT_EQ(body->GetIShipBuilder()->GetRallyPoint(0).target, body);
}

TEST_F(ShipYardScenario, ItGoesOnThroughASaveInText)
{
    RunThroughASave(false);
}

TEST_F(ShipYardScenario, ItGoesOnThroughASaveInBinary)
{
    RunThroughASave(true);
}

} // namespace
} // namespace Tarv
