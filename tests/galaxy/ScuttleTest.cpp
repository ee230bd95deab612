// Scuttling a lancer (built in 30 s) and a cruiser (90 s) of player 0, the
// local player, at a planet. A scuttle takes half the build time, and the
// salvage rate is 50 %. Player 0 may scuttle the planet too once it owns
// it: a planet takes 20 s and is abandoned, not destroyed.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/definitions/BuffDef.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayerOwned.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IName.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"
#include "support/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kScuttleStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class Scuttling : public ::testing::Test {
protected:
    void SetUp() override
    {
        constants->economy.percOfBuildTimeForScuttleTime = 0.5f;
        constants->economy.defaultSalvageRefundPercent = 0.5f;
        constants->planet.scuttleTime = 20.0f;
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kScuttleStar);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2500.0f}, 0);
        cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, -2500.0f}, 0);
        scenario.Flush();
        for (Entity* ship : {lancer, cruiser})
            scenario.ArmShip(*ship);
        scenario.Flush();
        scenario.World().Start();
    }

    static IScuttle& Scuttle(Entity* ship) { return *ship->GetIScuttle(); }
    float& LancerBuildTime() { return static_cast<FrigateDef&>(*lancer->definition).frigateDefinition.buildTime; }
    PlayerResearch::FloatTotalHandle Research(ResearchFloatModifier modifier)
    {
        return scenario.PlayerAt(0).research.WritableTotal(modifier);
    }
    std::vector<std::u16string> Texts() const { return events.Texts(); }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    TestKit::RecordedGameEvents events;
    Entity* planet = nullptr;
    Entity* lancer = nullptr;
    Entity* cruiser = nullptr;
};

// Player 0's colony "Kell", its countdown begun.
class PlanetScuttling : public Scuttling {
protected:
    void SetUp() override
    {
        Scuttling::SetUp();
        planet->GetIName()->SetName(u"Kell");
        planet->GetIPlanet()->BeginColonizing(0, 0.0f);
        planet->GetIPlanet()->Colonize(false);
        scenario.Flush();
        ASSERT_NE(planet->GetIScuttle(), nullptr);
        events.events.clear();
        Scuttle(planet).ToggleScuttle();
    }

    int32_t Owner() const { return planet->GetIPlayerOwned()->GetPlayerIndex(); }
};

TEST_F(Scuttling, ResearchScalesTheTime)
{
    LancerBuildTime() = 120.0f;
    const std::pair<float, float> cases[] = {{0.0f, 60.0f}, {0.5f, 40.0f}, {-0.5f, 90.0f}};
    for (const auto& [modifier, total] : cases) {
        Research(ResearchFloatModifier::ScuttleRateAdjustment) = modifier;
        const ScuttleTimeInfo info = Scuttle(lancer).GetScuttleTimeInfo();
        EXPECT_EQ(info.baseTime, 60.0f);
        EXPECT_FLOAT_EQ(info.totalTime, total) << modifier;
    }
    Research(ResearchFloatModifier::ScuttleRateAdjustment) = 0.0f;
    EXPECT_EQ(Scuttle(cruiser).GetScuttleTimeInfo().totalTime, 45.0f);
}

TEST_F(Scuttling, TheMessagesGiveTheNameAndTheWholeSeconds)
{
    // 20, 20.5 and 21.5 s: halves go to the even second.
    const std::pair<float, const char16_t*> cases[] = {
        {40.0f, u"Lancer will be scuttled in 20 seconds."},
        {41.0f, u"Lancer will be scuttled in 20 seconds."},
        {43.0f, u"Lancer will be scuttled in 22 seconds."},
    };
    for (const auto& [buildTime, started] : cases) {
        LancerBuildTime() = buildTime;
        events.events.clear();
        Scuttle(lancer).ToggleScuttle();
        EXPECT_TRUE(Scuttle(lancer).IsScuttling());
        Scuttle(lancer).ToggleScuttle();
        EXPECT_FALSE(Scuttle(lancer).IsScuttling());
        EXPECT_EQ(Texts(), (std::vector<std::u16string>{started, u"Lancer will not be scuttled."})) << buildTime;
        ASSERT_EQ(events.events.size(), 2u);
        EXPECT_EQ(events.events[0].type, GameEventType::ScuttleShipStarted);
        EXPECT_EQ(events.events[1].type, GameEventType::ScuttleShipStopped);
        EXPECT_EQ(events.events[0].focusEntity, lancer);
    }
    // Another player's ship scuttles without a word to this machine.
    events.events.clear();
    lancer->GetIPlayerOwned()->SetPlayerIndex(1, false);
    Scuttle(lancer).ToggleScuttle();
    EXPECT_TRUE(Scuttle(lancer).IsScuttling());
    EXPECT_TRUE(events.events.empty());
}

TEST_F(Scuttling, ACancelledCountdownStartsAgainFromTheFullTime)
{
    // 15 s for the lancer.
    Scuttle(lancer).ToggleScuttle();
    EXPECT_EQ(Scuttle(lancer).GetProgress(), 0.0f);
    EXPECT_EQ(Scuttle(lancer).GetRemainingTime(), 15.0f);
    scenario.RunTicks(600);
    EXPECT_NEAR(Scuttle(lancer).GetRemainingTime(), 9.0f, 0.01f);
    EXPECT_NEAR(Scuttle(lancer).GetProgress(), 0.4f, 0.001f);
    Scuttle(lancer).ToggleScuttle();
    Scuttle(lancer).ToggleScuttle();
    EXPECT_EQ(Scuttle(lancer).GetRemainingTime(), 15.0f);
    EXPECT_EQ(Scuttle(lancer).GetProgress(), 0.0f);
}

// With "Instant Build Times" on nothing is left to count down: the
// frigate pass that follows the start finishes the lancer.
TEST_F(Scuttling, WithInstantBuildTimesTheNextPassFinishesTheJob)
{
    TestKit::ScopedSwitch instant(GetDebugBuildSwitches().instantBuildTimes);
    const int32_t id = lancer->id;
    Scuttle(lancer).ToggleScuttle();
    EXPECT_EQ(Scuttle(lancer).GetRemainingTime(), 0.0f);
    EXPECT_EQ(Scuttle(lancer).GetProgress(), 1.0f);
    scenario.RunTicks(101);
    const Entity* left = scenario.World().FindEntityByID(id);
    EXPECT_TRUE(left == nullptr || left->GetIDamage()->IsDying());
}

TEST_F(Scuttling, AScuttledShipIsDestroyedForItsSalvage)
{
    // The cruiser at half hull, which it keeps: the salvage rate of its
    // price, halved.
    static_cast<CapitalShipDef&>(*cruiser->definition).capitalShipDefinition.hullPointRestoreRate.startValue = 0.0f;
    cruiser->GetIDamage()->hullPoints = cruiser->GetIDamage()->GetMaxHullPoints() * 0.5f;
    const Price refund = Scuttle(cruiser).GetScuttleRefund();
    EXPECT_EQ(refund.credits, 500.0f);
    EXPECT_EQ(refund.metal, 150.0f);
    EXPECT_EQ(refund.crystal, 75.0f);
    PlayerFacet& player = scenario.PlayerAt(0);
    const float credits = player.economy.GetResource(kResourceCredits, false);
    const float metal = player.economy.GetResource(kResourceMetal, false);
    const float crystal = player.economy.GetResource(kResourceCrystal, false);
    const int32_t id = cruiser->id;
    Scuttle(cruiser).ToggleScuttle();
    // 45 s, then the capital-ship pass.
    scenario.RunTicks(4400);
    EXPECT_FALSE(cruiser->GetIDamage()->IsDying());
    scenario.RunTicks(200);
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
    EXPECT_EQ(player.economy.GetResource(kResourceCredits, false), credits + 500.0f);
    EXPECT_EQ(player.economy.GetResource(kResourceMetal, false), metal + 150.0f);
    EXPECT_EQ(player.economy.GetResource(kResourceCrystal, false), crystal + 75.0f);
}

TEST_F(Scuttling, ADyingShipCannotBeScuttled)
{
    lancer->GetIDamage()->Destroy();
    events.events.clear();
    Scuttle(lancer).ToggleScuttle();
    EXPECT_FALSE(Scuttle(lancer).IsScuttling());
    EXPECT_TRUE(events.events.empty());
}

TEST_F(Scuttling, AShipKilledWhileScuttlingPaysNothingBack)
{
    PlayerFacet& player = scenario.PlayerAt(0);
    const float credits = player.economy.GetResource(kResourceCredits, false);
    Scuttle(cruiser).ToggleScuttle();
    cruiser->GetIDamage()->Destroy();
    // Past its 45 s, should the wreck still be about.
    Scuttle(cruiser).timer.SetStartTime(-100.0f);
    Scuttle(cruiser).Update();
    EXPECT_FALSE(Scuttle(cruiser).IsScuttling());
    EXPECT_EQ(player.economy.GetResource(kResourceCredits, false), credits);
}

TEST_F(Scuttling, ABuffCanForbidScuttling)
{
    // The shielding buff, made to forbid scuttling for its 3 s.
    EntityDefName name(u"BuffShielded");
    auto& definition = static_cast<BuffDef&>(*scenario.Definitions().FindDefinition(name)).buffDefinition;
    definition.entityBoolModifiers[0] = BuffEntityBoolModifierType::CannotBeScuttled;
    lancer->GetIBuffContainer()->ApplyBuff(name, cruiser, GetEntityPlayer(*cruiser), cruiser, nullptr, 0, 0.0f, 0.0f);
    scenario.RunTicks(60);
    events.events.clear();
    Scuttle(lancer).ToggleScuttle();
    EXPECT_FALSE(Scuttle(lancer).IsScuttling());
    EXPECT_TRUE(events.events.empty());
    // Once it is over, the lancer can be scuttled.
    scenario.RunTicks(400);
    Scuttle(lancer).ToggleScuttle();
    EXPECT_TRUE(Scuttle(lancer).IsScuttling());
}

TEST_F(Scuttling, TheFrigatePassFinishesAFrigate)
{
    const int32_t id = lancer->id;
    Scuttle(lancer).ToggleScuttle();
    scenario.RunTicks(1600);
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
    EXPECT_FALSE(events.events.empty());
}

// Its own name and the whole seconds of the planets' time, research
// included; cancelled, it says so.
TEST_F(PlanetScuttling, TheMessagesNameThePlanet)
{
    EXPECT_TRUE(Scuttle(planet).IsScuttling());
    Scuttle(planet).ToggleScuttle();
    Research(ResearchFloatModifier::ScuttleRateAdjustment) = 0.5f;
    Scuttle(planet).ToggleScuttle();
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Kell will be abandoned in 20 seconds.",
                                                    u"Kell will not be abandoned.",
                                                    u"Kell will be abandoned in 13 seconds."}));
    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].type, GameEventType::ScuttlePlanetStarted);
    EXPECT_EQ(events.events[1].type, GameEventType::ScuttlePlanetStopped);
    EXPECT_EQ(events.events[0].focusEntity, planet);
}

// The planet pass, every half second, finishes the 20 s: the planet stays,
// without an owner, and nobody is paid for it.
TEST_F(PlanetScuttling, ThePlanetPassAbandonsAScuttledPlanet)
{
    PlayerFacet& player = scenario.PlayerAt(0);
    const float credits = player.economy.GetResource(kResourceCredits, false);
    scenario.RunTicks(1950);
    EXPECT_EQ(Owner(), 0);
    EXPECT_NEAR(Scuttle(planet).GetRemainingTime(), 0.5f, 0.01f);
    scenario.RunTicks(100);
    EXPECT_EQ(Owner(), -1);
    EXPECT_FALSE(Scuttle(planet).IsScuttling());
    EXPECT_EQ(scenario.World().FindEntityByID(planet->id), planet);
    EXPECT_EQ(player.economy.GetResource(kResourceCredits, false), credits);
}

// A save in the middle of the countdown keeps it: the loaded planet has
// as long left and is abandoned as the one that never stopped.
TEST_F(PlanetScuttling, TheCountdownLastsThroughASave)
{
    scenario.RunTicks(1000);
    const int32_t id = planet->id;
    const float remaining = Scuttle(planet).GetRemainingTime();
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        planet = scenario.World().FindEntityByID(id);
        ASSERT_NE(planet, nullptr);
        EXPECT_TRUE(Scuttle(planet).IsScuttling());
        EXPECT_EQ(Scuttle(planet).GetRemainingTime(), remaining);
    }
    scenario.RunTicks(1100);
    EXPECT_EQ(Owner(), -1);
}

} // namespace
} // namespace Tarv
