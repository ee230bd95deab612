// A computer player's build planning in a small hand-built galaxy of the
// computer players' races (tests/data/aigame): which planner has the turn,
// what the ship planner wants first, what a bounty bid comes to, and that
// a bought ship is paid and given back as a player's is.
#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "ai/missions/MissionManagement.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/Price.h"
#include "facets/ResourceChangeContext.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IMission.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IShipBuilder.h"
#include "galaxy/Galaxy.h"
#include "facets/constants/GameplayConstants.h"
#include "player/PlayerAIQueries.h"
#include "player/PlayerBuildAI.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/ComputerPlayersGame.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;

constexpr int32_t kBuyer = 0;
constexpr int32_t kRival = 1;

std::vector<std::string> AIGameFolders()
{
    std::vector<std::string> folders = {std::string(TEST_DATA_DIR) + "/aigame"};
    for (const std::string& folder : GalaxyScenario::ScenarioDataFolders())
        folders.push_back(folder);
    return folders;
}

// One star; the buyer's home planet with a finished frigate yard, and the
// rival's planet. Both are hard computer players.
class BuildWorld : public testing::Test {
protected:
    BuildWorld() : scenario(AIGameFolders(), GalaxyScenario::kDefaultSeed)
    {
        scenario.LoadStrings();
        scenario.PlacePlayers({ScenarioPlayer(kBuyer, u"PlayerWarden", PlayerSlotStatus::AI, 2, 0),
                               ScenarioPlayer(kRival, u"PlayerDrifter", PlayerSlotStatus::AI, 2, 1)});
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        rivalHome = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        scenario.Connect(*home, *rivalHome);
        scenario.Flush();
        scenario.World().Start();
        Settle(*home, kBuyer);
        Settle(*rivalHome, kRival);
        // The yard finished.
        Entity* yard = scenario.PlaceModule(u"ModuleAIFrigateYard", *home, {8000.0f, 0.0f, 0.0f}, kBuyer);
        scenario.Flush();
        dynamic_cast<PlanetModuleOrbit&>(*yard).AddConstructionTime(1000.0f);
        // A planning step needs game time past the last one.
        scenario.RunTicks(1);
    }

    void Settle(Entity& planet, int32_t player)
    {
        planet.GetIPlanet()->BeginColonizing(player, 0.0f);
        planet.GetIPlanet()->Colonize(false);
        scenario.Flush();
    }

    // Modules are only sited where a constructor is.
    void AddConstructor()
    {
        home->GetIPlanet()->GetModules()->SpawnModuleConstructor();
        scenario.Flush();
        ASSERT_FALSE(home->GetIPlanet()->GetModules()->ModuleConstructors().IsEmpty());
    }

    PlayerFacet& Buyer() { return scenario.PlayerAt(kBuyer); }
    PlayerBuildAI& Record() { return Buyer().ai.build; }

    void Grant(const Price& price)
    {
        for (int32_t resource = 0; resource < kResourceCount; ++resource)
            Buyer().economy.AddResource(resource, ResourceChangeContext::GainedFromGameSetup,
                                        price.GetResource(resource));
    }

    Price Held() const
    {
        const PlayerEconomy& economy = const_cast<BuildWorld*>(this)->Buyer().economy;
        return Price(economy.credits.value, economy.metal.value, economy.crystal.value);
    }

    TestKit::ScopedAIGameConstants constants;
    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* rivalHome = nullptr;
};

TEST(BuildAIPlanning, TheIntervalFollowsTheSlotsDifficulty)
{
    // Easy, Medium, Hard, Unfair.
    const float expected[] = {50.0f, 25.0f, 0.0f, 0.0f};
    for (int32_t difficulty = 0; difficulty < 4; ++difficulty)
        EXPECT_EQ(BuildAI::GetPlanningInterval(difficulty), expected[difficulty]) << difficulty;
}

TEST_F(BuildWorld, ANewBuildAIGivesTheTurnToTheShipPlannerAndBuysNothing)
{
    Buyer().entities.SetHomePlanet(home);
    AddConstructor();
    Grant(Price(5000.0f, 2000.0f, 1000.0f));
    const Price before = Held();
    BuildAI(Buyer()).Update();
    EXPECT_EQ(Record().currentPlanner, 0);
    EXPECT_EQ(Held().credits, before.credits);
    EXPECT_GT(Record().lastTimeUpdated, 0.0f);
}

TEST_F(BuildWorld, WithoutAHomePlanetThePlanetUpgradePlannerTakesTheTurn)
{
    Buyer().entities.SetHomePlanet(nullptr);
    BuildAI(Buyer()).Update();
    EXPECT_EQ(Record().currentPlanner, BuildAI::kPlanetUpgradePlanner);
    // Its priority list is the home path alone.
    ASSERT_EQ(Record().buildPlanetUpgradesAI.priorityBuildList.Count(), 1);
    EXPECT_EQ(Record().buildPlanetUpgradesAI.priorityBuildList[0], PlanetUpgradePathType::Home);
}

TEST_F(BuildWorld, APlayerWithoutACapitalShipWantsOneFirst)
{
    Buyer().entities.SetHomePlanet(home);
    BuildAI ai(Buyer());
    ai.Ships().RefreshBuildLists();
    const EntityList& wanted = Record().buildShipsAI.priorityBuildList;
    ASSERT_FALSE(wanted.IsEmpty());
    // The Warden race names one capital ship.
    EXPECT_EQ(std::u16string(wanted.Front()->definition->name.View()), u"CapitalShipCruiser");
}

TEST_F(BuildWorld, ABoughtFrigateIsPaidAtItsPriceAndGivenBackAsAPlayersIs)
{
    Buyer().entities.SetHomePlanet(home);
    AddConstructor();
    Grant(Price(5000.0f, 2000.0f, 1000.0f));
    scenario.RunTicks(100);
    BuildAI ai(Buyer());
    Entity* lancer = BuildPlanning::Prototype(EntityDefName(u"FrigateLancer"), kBuyer);
    ASSERT_NE(lancer, nullptr);
    Record().buildShipsAI.priorityBuildList.Clear();
    Record().buildShipsAI.priorityBuildList.PushBack(lancer);
    const Price before = Held();
    IShipBuilder& yard = *home->GetIShipBuilder();
    EntityDefName type(u"FrigateLancer");
    EntityDefName none;
    const Price price = yard.GetShipPrice(kBuyer, type, none, false, false);
    // The data's price: 450 credits, 120 metal, 30 crystal.
    EXPECT_EQ(price.credits, 450.0f);
    EXPECT_TRUE(ai.Ships().TryBuild());
    EXPECT_TRUE(Record().buildShipsAI.priorityBuildList.IsEmpty());
    ASSERT_EQ(yard.Requests().Count(), 1);
    EXPECT_EQ(Held().credits, before.credits - price.credits);
    EXPECT_EQ(Held().metal, before.metal - price.metal);
    EXPECT_EQ(Record().spending[static_cast<int32_t>(AISpendingType::Frigate)], price.credits);
    // Taken back before any progress, the whole price returns.
    yard.RemoveFrigateRequest(type, kBuyer);
    EXPECT_EQ(Held().credits, before.credits);
    EXPECT_EQ(Held().metal, before.metal);
}

TEST_F(BuildWorld, ListEntriesThatNameNothingOfTheirKindLeaveAtTheNextStep)
{
    // As a load leaves them: an unknown prototype name reads as null, and
    // an id may name an entity of another kind.
    Buyer().entities.SetHomePlanet(home);
    Entity* lancer = BuildPlanning::Prototype(EntityDefName(u"FrigateLancer"), kBuyer);
    Record().buildShipsAI.extraBuildList.PushBack(nullptr);
    Record().buildShipsAI.extraBuildList.PushBack(home);
    Record().buildShipsAI.extraBuildList.PushBack(lancer);
    Record().buildResearchAI.extraBuildList.PushBack(lancer);
    Record().buildPlanetModulesAI[1].planetToUpgrade = rivalHome;
    BuildAI(Buyer()).Update();
    ASSERT_EQ(Record().buildShipsAI.extraBuildList.Count(), 1);
    EXPECT_EQ(Record().buildShipsAI.extraBuildList.Front(), lancer);
    EXPECT_TRUE(Record().buildResearchAI.extraBuildList.IsEmpty());
    // The rival's planet is no planet of the buyer's to add slots to.
    EXPECT_EQ(Record().buildPlanetModulesAI[1].planetToUpgrade, nullptr);
}

struct TravelCase {
    int32_t settled;
    double seconds;
    bool listed;
};

TEST_F(BuildWorld, GalaxyTravelIsResearchedOnceTheHomeSystemIsSettledOrTheGameIsOld)
{
    // Four planets at the home star: the buyer's home, the rival's and two
    // free ones. Settling one gives 2 of 4 friendly (0.5): travel is not
    // wanted before 2700 seconds, but after; both give 3 of 4 (0.75): it
    // is wanted at once.
    // Trade routes open galaxy travel in the data.
    const TravelCase cases[] = {{1, 10.0, false}, {1, 2701.0, true}, {2, 10.0, true}};
    scenario.PlaceStar(u"StarYellow", GalaxyPosition(3, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* free[] = {scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 150000.0f, 0.0f}),
                      scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, -150000.0f, 0.0f})};
    scenario.Flush();
    Buyer().entities.SetHomePlanet(home);
    Entity* travel = BuildPlanning::ResearchSubjectNamed(Buyer(), EntityDefName(u"ResearchTradeRoutes"));
    ASSERT_NE(travel, nullptr);
    int32_t settled = 0;
    for (const TravelCase& travelCase : cases) {
        SCOPED_TRACE(travelCase.seconds);
        while (settled < travelCase.settled)
            Settle(*free[settled++], kBuyer);
        scenario.Clock().seconds = travelCase.seconds;
        BuildAI ai(Buyer());
        EXPECT_EQ(ai.Research().GetHomeSystemShare(), static_cast<float>(settled + 1) / 4.0f);
        ai.Research().RefreshBuildLists();
        EXPECT_EQ(Record().buildResearchAI.priorityBuildList.Contains(travel), travelCase.listed);
    }
}

TEST_F(BuildWorld, ACivilianModuleWithoutRoomIsSitedWhereTheSlotPathCanGrow)
{
    // Terran has 2 civilian slots at stage 0 of its 2 civilian stages; the
    // two yards fill them. A trade port then goes where the path can still
    // grow (the home planet), and nowhere once that path is at its end.
    Buyer().entities.SetHomePlanet(home);
    AddConstructor();
    scenario.PlaceModule(u"ModuleAICapitalYard", *home, {-8000.0f, 0.0f, 0.0f}, kBuyer);
    scenario.Flush();
    scenario.RunTicks(1);
    BuildAI ai(Buyer());
    Entity* port = BuildPlanning::Prototype(EntityDefName(u"PlanetModuleTradePort"), kBuyer);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(ai.Modules(1).ChooseSite(*port), home);
    home->GetIPlanet()->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::CivilianModules).currentStage = 1;
    // Stage 1 has 4 slots: room again, so the site is home by room.
    EXPECT_EQ(ai.Modules(1).ChooseSite(*port), home);
    scenario.PlaceModule(u"PlanetModuleTradePort", *home, {0.0f, 8000.0f, 0.0f}, kBuyer);
    scenario.PlaceModule(u"PlanetModuleRefinery", *home, {0.0f, -8000.0f, 0.0f}, kBuyer);
    scenario.Flush();
    EXPECT_EQ(ai.Modules(1).ChooseSite(*port), nullptr);
}

struct ModuleResearchCase {
    const char16_t* subject;
    bool listed;
};

TEST_F(BuildWorld, ResearchAModuleNeedsIsListedOnlyWhereThePlayerMayResearchIt)
{
    // The lab the research planner's modules want lacks one subject: plain
    // armour research is listed; the relic's, an artifact the player owns
    // none of, can never be bought and is left out.
    const ModuleResearchCase cases[] = {{u"ResearchArmorPlating", true}, {u"ResearchArtifactRelic", false}};
    Buyer().entities.SetHomePlanet(home);
    Entity* vault = BuildPlanning::Prototype(EntityDefName(u"ModuleResearchVault"), kBuyer);
    ASSERT_NE(vault, nullptr);
    ResearchPrerequisite& needed = vault->definition->GetIPlanetModuleDefinition()->prerequisites.entries[0];
    const ResearchPrerequisite original = needed;
    for (const ModuleResearchCase& moduleCase : cases) {
        SCOPED_TRACE(moduleCase.listed);
        Entity* subject = BuildPlanning::ResearchSubjectNamed(Buyer(), EntityDefName(moduleCase.subject));
        ASSERT_NE(subject, nullptr);
        needed.subject = EntityDefName(moduleCase.subject);
        needed.level = 1;
        BuildAI ai(Buyer());
        Record().buildPlanetModulesAI[0].priorityBuildList.Clear();
        Record().buildPlanetModulesAI[0].priorityBuildList.PushBack(vault);
        ASSERT_EQ(ai.Modules(0).GetFirstUnmetResearch(true), subject);
        ai.Research().RefreshBuildLists();
        EXPECT_EQ(Record().buildResearchAI.priorityBuildList.Contains(subject), moduleCase.listed);
    }
    needed = original;
}

TEST_F(BuildWorld, AFrigateYardGoesNearestThePlanetThePlayerAttacks)
{
    // home - rivalHome and home - second - outpost. The rival's home is 2
    // bodies from home and 3 from second; its outpost 3 from home and 2
    // from second. With no attack under way the yard goes to either.
    Buyer().entities.SetHomePlanet(home);
    Entity* second = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 150000.0f, 0.0f});
    Entity* outpost = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 300000.0f, 0.0f});
    scenario.Connect(*home, *second);
    scenario.Connect(*second, *outpost);
    scenario.Flush();
    Settle(*second, kBuyer);
    Settle(*outpost, kRival);
    AddConstructor();
    second->GetIPlanet()->GetModules()->SpawnModuleConstructor();
    scenario.Flush();
    Entity* yard = BuildPlanning::Prototype(EntityDefName(u"ModuleAIFrigateYard"), kBuyer);
    ASSERT_NE(yard, nullptr);
    const std::pair<Entity*, Entity*> cases[] = {{rivalHome, home}, {outpost, second}};
    MissionManagement missions(Buyer().Self());
    for (const auto& [target, site] : cases) {
        SCOPED_TRACE(site == home ? "home" : "second");
        missions.RemoveAll();
        ASSERT_NE(missions.CreateAttackPlanetMissionForSelf(AttackObjective::kAttackPlanet, target), nullptr);
        EXPECT_EQ(BuildAI(Buyer()).Modules(1).ChooseSite(*yard), site);
    }
    missions.RemoveAll();
    Entity* any = BuildAI(Buyer()).Modules(1).ChooseSite(*yard);
    EXPECT_TRUE(any == home || any == second);
}

struct WeaponCase {
    int32_t weapons;
    int32_t tacticalStage;
    bool sited;
};

TEST_F(BuildWorld, WeaponDefencesFillAtMostHalfThePlanetsTacticalSlots)
{
    // Terran has 2 tactical slots at stage 0 and 4 at stage 1; a weapon
    // defence takes 1. The first fits (0 < 1), a second not (1 < 1 fails)
    // though a slot is free, and with the stage queued it fits (1 < 2).
    const WeaponCase cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}};
    Buyer().entities.SetHomePlanet(home);
    AddConstructor();
    Grant(Price(5000.0f, 2000.0f, 1000.0f));
    Entity* weapon = BuildPlanning::Prototype(EntityDefName(u"PlanetModuleWeaponDefense"), kBuyer);
    Entity* hangar = BuildPlanning::Prototype(EntityDefName(u"PlanetModuleHangarDefense"), kBuyer);
    ASSERT_NE(weapon, nullptr);
    // Tactical modules go to border planets: the buyer sees the rival's.
    for (Entity* body : {home, rivalHome})
        body->GetIOrbitBody()->Knowledge().RecordDetectionNow(kBuyer);
    int32_t placed = 0;
    for (const WeaponCase& weaponCase : cases) {
        SCOPED_TRACE(weaponCase.weapons);
        while (placed < weaponCase.weapons)
            scenario.PlaceModule(u"PlanetModuleWeaponDefense", *home, {0.0f, 8000.0f * ++placed, 0.0f}, kBuyer);
        if (weaponCase.tacticalStage > 0)
            home->GetIPlanet()->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::TacticalModules).QueueNextStage();
        scenario.Flush();
        BuildAI ai(Buyer());
        EXPECT_EQ(ai.Modules(2).ChooseSite(*weapon), weaponCase.sited ? home : nullptr);
        // A hangar defence is never capped by it.
        EXPECT_EQ(ai.Modules(2).ChooseSite(*hangar), home);
    }
}

TEST(BuildAIGameStart, EveryPlayerStartsWithItsFirstBountyBidsDrawn)
{
    // One draw each at the start: 1 to the style's most bids (at least 1),
    // where a new record holds 0.
    TestKit::TwoComputerPlayersGame game;
    const PlayerAISharedDef& styles = GetGameplayConstants().playerAISharedDef;
    for (int32_t slot = 0; slot < 2; ++slot) {
        PlayerFacet& player = game.World().PlayerAt(slot);
        const int32_t most =
            std::max(styles.GetCount(GetPlayerAIStyle(player), AIBuildType::MaxBountyBidCount), 1);
        EXPECT_GE(player.ai.build.buildBountyAI.bidCount, 1) << slot;
        EXPECT_LE(player.ai.build.buildBountyAI.bidCount, most) << slot;
    }
}

struct BidCase {
    float ownBounty;
    float targetBounty;
    float credits;
    float bid;
};

TEST_F(BuildWorld, ABountyBidRaisesTheTargetPastThePlayerInWholeSteps)
{
    // Steps of 500: a difference of 750 (1.5 steps) bids two steps; a
    // difference of 200 with 300 credits (below a step) bids them all; a
    // target already above bids nothing; an even one bids one step.
    const BidCase cases[] = {
        {750.0f, 0.0f, 5000.0f, 1000.0f},
        {200.0f, 0.0f, 300.0f, 300.0f},
        {100.0f, 400.0f, 5000.0f, 0.0f},
        {500.0f, 500.0f, 5000.0f, 500.0f},
    };
    for (const BidCase& bid : cases) {
        SCOPED_TRACE(bid.ownBounty);
        PlayerFacet& rival = scenario.PlayerAt(kRival);
        rival.economy.bounty.amountOnPlayers[kBuyer] = bid.ownBounty;
        Buyer().economy.credits.value = bid.credits;
        EXPECT_EQ(BuildAI(Buyer()).Bounty().ComputeBid(bid.targetBounty), bid.bid);
    }
}

} // namespace
} // namespace Tarv
