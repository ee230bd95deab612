// The players' economy step in a real galaxy: once a second each player's
// population is the sum of its planets', its income rates are worked out
// again from what it owns, and its credits, metal and crystal grow by them.
//
// Three human players of the data folder's race (no difficulty factor):
// player 0 owns two Terran planets, a star base and a metal extractor;
// player 1 owns nothing; player 2 owns one planet it barely holds, whose
// development costs more than its people pay.
//
// The constants set here: a base tax of 0.5 per population and income
// speed scalars of 0 (a factor of 1); the scenario kit gives owned planets
// a base allegiance of 0.75. Nothing sets an "IncomePercLost", so no share
// of an income is lost.
//
// The economy step runs on the frames that are multiples of 100, the first
// at frame 0: 100 N ticks run N steps.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerMiscStat.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/PlanetResourceSetupInfo.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "facets/production/StarBaseUpgradeStageDef.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/math/Vector3.h"
#include "player/PlayerFacet.h"
#include "player/PlayerStats.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ExpectPrice;
using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;
using TestKit::TracePoint;

const GalaxyPosition kIncomeOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr std::u16string_view kRace = u"PlayerSurveyor";
constexpr std::u16string_view kMetalRig = u"ModuleMetalRig";
// A planet held this loosely pays almost nothing for its people.
constexpr float kLooseAllegiance = 1.0f / 1024.0f;

constexpr int32_t kIncomeSteps = 30;
constexpr int32_t kIncomeTicks = kIncomeSteps * GalaxyScenario::kChecksumPeriod;
constexpr int32_t kIncomeSaveTick = 1500;

const Price kRichStart(1000.0f, 100.0f, 50.0f);
const Price kPoorStart(1.0f, 0.0f, 0.0f);

PlanetResourceAsteroidSetupInfo OneMetalAsteroid()
{
    PlanetResourceAsteroidSetupInfo setup;
    setup.minCount = 1;
    setup.maxCount = 1;
    setup.extractionRate = 1.5f;
    setup.refineryRate = 0.5f;
    setup.maxRefineryCount = 1;
    return setup;
}

class PlayerIncomeWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGameplayConstants().planet.baseTaxRatePerPopulation = 0.5f;
        for (auto& speed : GetGameplayConstants().incomeSpeed.records)
            speed.incomeRateGameSpeedScalar = 0.0f;

        scenario.PlacePlayers({ScenarioPlayer(0, std::u16string(kRace), PlayerSlotStatus::Human,
                                              static_cast<int32_t>(PlayerAIDifficulty::Medium), -1, kRichStart),
                               ScenarioPlayer(1, std::u16string(kRace), PlayerSlotStatus::Human,
                                              static_cast<int32_t>(PlayerAIDifficulty::Medium), -1, kRichStart),
                               ScenarioPlayer(2, std::u16string(kRace), PlayerSlotStatus::Human,
                                              static_cast<int32_t>(PlayerAIDifficulty::Medium), -1, kPoorStart)});
        star = scenario.PlaceStar(u"StarYellow", kIncomeOrigin);
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        colony = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        outpost = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 150000.0f});
        scenario.Flush();
        scenario.World().Start();
    }

    static PlanetFeatures& Features(Entity* planet) { return *planet->GetIPlanet()->GetFeatures(); }
    static PlanetUpgradePath& PathOf(Entity* planet, PlanetUpgradePathType type)
    {
        return planet->GetIPlanet()->GetPlanetUpgrade()->GetPath(type);
    }

    // The planet becomes the player's as a starting planet does: its owner,
    // then full health and its base allegiance.
    static void Own(Entity* planet, int32_t player)
    {
        planet->GetIPlayerOwned()->SetPlayerIndex(player, false);
        planet->GetIPlanet()->ResetHealthAndAllegiance();
    }

    // A metal asteroid of the planet with a finished extractor of its
    // owner's on it.
    Entity* BuildMetalExtractor(Entity* planet)
    {
        PlanetResources& resources = Features(planet).resources;
        resources.SpawnResourceAsteroids(u"ResourceAsteroidMetal", OneMetalAsteroid(), 0.5f, false, 1);
        Entity* asteroid = resources.ResourceAsteroids().Back();
        EntityDefName name(kMetalRig);
        Entity* extractor = Features(planet).modules.CreateModule(asteroid->GetISpatial()->GetBasis().position,
                                                                  asteroid, name, true, false, false, false);
        scenario.Flush();
        return extractor;
    }

    // Player 0's star base at its home planet, its hull line at stage 1,
    // whose "Population" is 20 here (the definitions are this scenario's
    // own).
    Entity* BuildStarBaseOfTwentyPeople()
    {
        Entity* builder = scenario.PlaceShip(u"FrigateLancer", *home, {2000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        Entity* starBase = scenario.BuildStarBase(u"StarBaseOutpost", *builder);
        scenario.Flush();
        starBase->GetIBuildOverTime()->CompleteConstructionNow(GetEntityPlayer(*starBase));
        IStarBaseUpgrade& hull = *starBase->GetIStarBase()->GetUpgrades().Front()->GetIStarBaseUpgrade();
        const_cast<StarBaseUpgradeStageDef&>(*hull.GetStageDef(1))
            .properties[static_cast<int32_t>(StarBaseUpgradePropertyType::Population)] = 20.0f;
        hull.CompleteStage();
        return starBase;
    }

    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }
    Price Held(int32_t index)
    {
        const PlayerEconomy& economy = Player(index).economy;
        return Price(economy.GetResource(kResourceCredits, false), economy.GetResource(kResourceMetal, false),
                     economy.GetResource(kResourceCrystal, false));
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* colony = nullptr;
    Entity* outpost = nullptr;
};

// --- Extractors ---------------------------------------------------------------------------

TEST_F(PlayerIncomeWorld, AnExtractorStandsAtItsAsteroidsExtractorPointOrElseAtItsCentre)
{
    Own(home, 0);
    PlanetResources& resources = Features(home).resources;
    resources.SpawnResourceAsteroids(u"ResourceAsteroidMetal", OneMetalAsteroid(), 0.5f, false, 1);
    resources.SpawnResourceAsteroids(u"ResourceAsteroidMetal", OneMetalAsteroid(), 0.5f, false, 1);
    // The first shows "Asteroid_MetalA", whose "Extractor" point stands 2
    // up its axis, turned a quarter about it; "Asteroid_MetalB" has none.
    Entity* pointed = resources.ResourceAsteroids().Front();
    Entity* plain = resources.ResourceAsteroids().Back();
    for (Entity* asteroid : {pointed, plain}) {
        IResourceAsteroid& facet = *asteroid->GetIResourceAsteroid();
        facet.meshNameIndex = asteroid == pointed ? 0 : 1;
        facet.ApplyMesh();
    }
    ASSERT_NE(pointed->GetIResourceAsteroid()->FindExtractorPoint(), nullptr);
    EXPECT_EQ(plain->GetIResourceAsteroid()->FindExtractorPoint(), nullptr);

    EntityDefName name(kMetalRig);
    Entity* first = Features(home).modules.CreateModule(GalaxyPosition(), pointed, name, true, false, false, false);
    Entity* second = Features(home).modules.CreateModule(GalaxyPosition(), plain, name, true, false, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(pointed->GetIResourceAsteroid()->extractor, first);
    EXPECT_EQ(first->GetIPlanetModule()->GetModuleResourceAsteroid(), pointed);

    const GalaxyBasis& rock = pointed->GetISpatial()->GetBasis();
    const GalaxyBasis& rig = first->GetISpatial()->GetBasis();
    const Vector3 offset = rock.position.GetOffsetTo(rig.position);
    const Vector3 up = rock.orientation.Row(1);
    EXPECT_NEAR(offset.x, -2.0f * up.x, 1e-3f);
    EXPECT_NEAR(offset.y, -2.0f * up.y, 1e-3f);
    EXPECT_NEAR(offset.z, -2.0f * up.z, 1e-3f);
    // Its rows are the point's rows carried through the asteroid's: right
    // = -forward, up = up, forward = right.
    const Vector3 expected[3] = {rock.orientation.Row(2) * -1.0f, up, rock.orientation.Row(0)};
    for (int32_t row = 0; row < 3; ++row) {
        const Vector3 axis = rig.orientation.Row(row);
        EXPECT_NEAR(axis.x, expected[row].x, 1e-5f) << row;
        EXPECT_NEAR(axis.y, expected[row].y, 1e-5f) << row;
        EXPECT_NEAR(axis.z, expected[row].z, 1e-5f) << row;
    }
    EXPECT_EQ(second->GetISpatial()->GetBasis(), plain->GetISpatial()->GetBasis());
}

TEST_F(PlayerIncomeWorld, AnExtractorYieldsOnceBuiltAndHeldAtAnothersPlanetAtTheFarthestAllegiance)
{
    Own(home, 0);
    PathOf(home, PlanetUpgradePathType::Home).AdvanceStages(1);
    Entity* rig = BuildMetalExtractor(home);
    Entity* asteroid = rig->GetIPlanetModule()->GetModuleResourceAsteroid();
    const Entity* owner = &Player(0).Self();
    const Entity* rival = &Player(1).Self();
    const PlanetResources& resources = Features(home).resources;
    // 1.5 x 0.75, and the home stage's 0.1 for the planet's owner.
    EXPECT_EQ(rig->GetIPlanetModule()->GetExtractionRate(), 1.125f);
    EXPECT_NEAR(resources.GetResourceIncome(ResourceType::Metal, owner), 1.225f, 1e-6f);
    EXPECT_NEAR(resources.GetResourceIncome(ResourceType::Crystal, owner), 0.05f, 1e-6f);
    // Its owner's extraction research scales it through the rule: +1
    // doubles.
    Player(0).research.SetCurrentTotal(ResearchFloatModifier::ExtractionRateMetalAdjustment, 1.0f);
    EXPECT_EQ(rig->GetIPlanetModule()->GetExtractionRate(), 2.25f);
    Player(0).research.SetCurrentTotal(ResearchFloatModifier::ExtractionRateMetalAdjustment, 0.0f);

    // Taken by player 1: 1.5 x 0.5 for it (the farthest allegiance, 0.5
    // here), none of the home bonus, and nothing for the planet's owner
    // but its bonus.
    GetGameplayConstants().planet.planetBaseAllegianceAtDistance[PlanetData::kAllegianceDistanceCount - 1] = 0.5f;
    rig->GetIPlayerOwned()->SetPlayerIndex(1, false);
    EXPECT_EQ(rig->GetIPlanetModule()->GetExtractionRate(), 0.75f);
    EXPECT_EQ(asteroid->GetIResourceAsteroid()->GetIncomeRate(rival), 0.75f);
    EXPECT_EQ(resources.GetResourceIncome(ResourceType::Metal, rival), 0.75f);
    EXPECT_NEAR(resources.GetResourceIncome(ResourceType::Metal, owner), 0.1f, 1e-6f);
    EXPECT_EQ(resources.GetResourceIncome(ResourceType::Crystal, rival), 0.0f);
    scenario.RunTicks(10 * GalaxyScenario::kChecksumPeriod);
    EXPECT_EQ(Held(1).metal, kRichStart.metal + 7.5f) << "10 steps at 0.75";
    EXPECT_EQ(Player(1).economyRates.metalExtractionRate, 0.75f);

    // An extractor still being built yields nothing.
    Own(colony, 0);
    PlanetResources& colonyResources = Features(colony).resources;
    colonyResources.SpawnResourceAsteroids(u"ResourceAsteroidMetal", OneMetalAsteroid(), 0.5f, false, 1);
    EntityDefName name(kMetalRig);
    Entity* unfinished = Features(colony).modules.CreateModule(
        GalaxyPosition(), colonyResources.ResourceAsteroids().Back(), name, false, false, false, true);
    ASSERT_NE(unfinished, nullptr);
    EXPECT_FALSE(unfinished->GetIBuildOverTime()->IsConstructionFinished());
    EXPECT_EQ(unfinished->GetIPlanetModule()->GetExtractionRate(), 0.0f);
    EXPECT_EQ(colonyResources.GetResourceIncome(ResourceType::Metal, owner), 0.0f);
}

// --- Refreshed at once --------------------------------------------------------------------

TEST_F(PlayerIncomeWorld, ACaptureOrANewModuleCountsAtOnceWithoutPayingForTimeNotPassed)
{
    Features(colony).resources.population = 40.0f;
    colony->GetIPlanet()->allegiance = 0.75f;
    colony->GetIPlayerOwned()->SetPlayerIndex(0, false);
    // Before any tick: 40 people, taxed (40 x 0.5) x 0.75 a second.
    EXPECT_EQ(Player(0).economy.population, 40.0f);
    EXPECT_EQ(Player(0).economyRates.planetTaxIncomeRate, 15.0f);
    BuildMetalExtractor(colony);
    EXPECT_EQ(Player(0).economyRates.metalExtractionRate, 1.125f);
    ExpectPrice(Held(0), kRichStart);

    // Lost again: nothing left to count.
    colony->GetIPlayerOwned()->SetPlayerIndex(-1, false);
    EXPECT_EQ(Player(0).economy.population, 0.0f);
    EXPECT_EQ(Player(0).economyRates.planetTaxIncomeRate, 0.0f);
}

// --- Culture share --------------------------------------------------------------------------

TEST_F(PlayerIncomeWorld, EachPlayersCultureShareIsItsPointsOverAllTheConnectionsCanHold)
{
    Entity* first = scenario.Connect(*home, *colony);
    Entity* second = scenario.Connect(*colony, *outpost);
    scenario.Flush();
    IPlanetConnection& a = *first->GetIPlanetConnection();
    IPlanetConnection& b = *second->GetIPlanetConnection();
    a.playerCultureInfoFromA.records[0].culturePoints = 100.0f;
    b.playerCultureInfoFromB.records[0].culturePoints = 50.0f;
    b.playerCultureInfoFromA.records[2].culturePoints = 20.0f;
    const PlayerSystem& players = scenario.World().Players();
    PlayerStats::UpdateCulturePercentages(players, scenario.World().EntitiesOfType(EntityType::PlanetConnection));
    // Two connections hold 200 points: 150 and 20 of them.
    const auto share = [this](int32_t player) {
        return Player(player).stats.playerMiscStats[PlayerMiscStat::OverallCulturePercentage];
    };
    EXPECT_EQ(share(0), 75.0f);
    EXPECT_EQ(share(1), 0.0f);
    EXPECT_EQ(share(2), 10.0f);
    // Without a connection the shares stay as they were.
    PlayerStats::UpdateCulturePercentages(players, EntityList());
    EXPECT_EQ(share(0), 75.0f);
}

// --- The scenario ------------------------------------------------------------------------

// Player 0: its home planet developed to the third Population stage (120
// people at most, "developmentTaxPenalty" -0.1) and to the second Home
// stage (tax bonus 0.25, metal 0.1, crystal 0.05), full with 120 people; a
// colony at the first stages, full with 40; the star base; the extractor
// at home on an asteroid of rate 1.5. Player 2: the outpost at the third
// Population stage, full with 120 people, held at an allegiance of 1/1024.
class PlayerIncomeRun : public PlayerIncomeWorld {
protected:
    void SetUp() override
    {
        PlayerIncomeWorld::SetUp();
        Own(home, 0);
        PathOf(home, PlanetUpgradePathType::Population).AdvanceStages(2);
        PathOf(home, PlanetUpgradePathType::Home).AdvanceStages(1);
        Features(home).resources.population = 120.0f;
        Own(colony, 0);
        Features(colony).resources.population = 40.0f;
        Own(outpost, 2);
        PathOf(outpost, PlanetUpgradePathType::Population).AdvanceStages(2);
        Features(outpost).resources.population = 120.0f;
        outpost->GetIPlanet()->allegiance = kLooseAllegiance;
        BuildMetalExtractor(home);
        BuildStarBaseOfTwentyPeople();
        scenario.Flush();
        for (int32_t player = 0; player < 3; ++player)
            starts.push_back(Held(player));
    }

    static std::vector<TracePoint> IncomeTrace()
    {
        return {
            {0, 501711358}, {100, -2056468617}, {200, 1930310721}, {300, -904805469}, {400, -1115360671},
            {500, 1931227230}, {600, -1578609899}, {700, -772266864}, {800, -2044848046}, {900, -763538928},
            {1000, 347377528}, {1100, 17841849}, {1200, 1074905121}, {1300, 652463759}, {1400, -1731870503},
            {1500, -2104458292}, {1600, -150964886}, {1700, -2093129804}, {1800, 651741657}, {1900, 72993853},
            {2000, -441266025}, {2100, 1107696923}, {2200, -1377108207}, {2300, -1129232784}, {2400, 229649536},
            {2500, -759985781}, {2600, -1684467339}, {2700, -2098441172}, {2800, -1426954065}, {2900, -1537696518},
        };
    }

    // Per second, worked out from the figures above:
    // - player 0's planet tax: home ((1 x 120 x 0.5 + 0) x 0.75 + (-0.1 +
    //   0.25)) x 1 x 1 = 45.15, colony (1 x 40 x 0.5) x 0.75 = 15; the star
    //   base's tax 20 x 0.5 x 1 = 10; metal: the extractor 1.5 x 1 (speed)
    //   x 1 (research, no focus) x 1 (buffs) x 1 (no planet bonus) x 0.75
    //   (allegiance) = 1.125, plus the home bonus 0.1; crystal: the home
    //   bonus 0.05 (the home planet holds the player's extractor);
    // - player 2's outpost: (1 x 120 x 0.5) / 1024 + (-0.1) = -0.04140625,
    //   an upkeep of 0.04140625 that never takes more than it holds: its 1
    //   credit pays 24 steps and the 25th takes the last 0.00625.
    void CheckIncomeAfter(int32_t steps)
    {
        const float n = static_cast<float>(steps);
        const Price rich = Held(0);
        EXPECT_NEAR(rich.credits, starts[0].credits + n * (45.15f + 15.0f + 10.0f), 2e-3f) << steps;
        EXPECT_NEAR(rich.metal, starts[0].metal + n * (1.125f + 0.1f), 1e-4f) << steps;
        EXPECT_NEAR(rich.crystal, starts[0].crystal + n * 0.05f, 1e-4f) << steps;
        ExpectPrice(Held(1), starts[1]);
        const Price poor = Held(2);
        EXPECT_NEAR(poor.credits, std::max(0.0f, starts[2].credits - n * 0.04140625f), 1e-5f) << steps;
        EXPECT_EQ(poor.metal, 0.0f);
        EXPECT_EQ(poor.crystal, 0.0f);

        const PlayerEconomyRates& rates = Player(0).economyRates;
        EXPECT_NEAR(rates.planetTaxIncomeRate, 45.15f + 15.0f, 1e-4f);
        EXPECT_EQ(rates.planetUpkeepRate, 0.0f);
        EXPECT_EQ(rates.starBaseTaxIncomeRate, 10.0f);
        EXPECT_EQ(rates.tradeNetworkIncomeRate, 0.0f);
        EXPECT_NEAR(rates.metalExtractionRate, 1.225f, 1e-6f);
        EXPECT_NEAR(rates.crystalExtractionRate, 0.05f, 1e-6f);
        EXPECT_NEAR(Player(2).economyRates.planetUpkeepRate, 0.04140625f, 1e-6f);
        EXPECT_EQ(Player(2).economyRates.planetTaxIncomeRate, 0.0f);
        EXPECT_EQ(Player(0).economy.population, 160.0f);
        EXPECT_EQ(Player(1).economy.population, 0.0f);
        EXPECT_EQ(Player(2).economy.population, 120.0f);
    }

    std::vector<Price> starts;
};

TEST_F(PlayerIncomeRun, EachPlayerGainsWhatItsPlanetsStarBasesAndExtractorsYield)
{
    ExpectPrice(starts[0], kRichStart);
    ExpectPrice(starts[2], kPoorStart);
    scenario.RunTicks(10 * GalaxyScenario::kChecksumPeriod);
    CheckIncomeAfter(10);
    scenario.RunTicks(kIncomeTicks - 10 * GalaxyScenario::kChecksumPeriod);
    CheckIncomeAfter(kIncomeSteps);
    EXPECT_EQ(Held(2).credits, 0.0f) << "upkeep leaves no debt";
}

TEST_F(PlayerIncomeRun, ItsChecksumTraceIsPinned)
{
    scenario.RunTicks(kIncomeTicks);
    EXPECT_EQ(scenario.Trace(), IncomeTrace());
    CheckIncomeAfter(kIncomeSteps);
}

class PlayerIncomeSave : public PlayerIncomeRun, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerIncomeSave, TheRunGoesOnThroughASave)
{
    scenario.RunThroughSaves(kIncomeTicks, {{kIncomeSaveTick, GetParam()}});
    EXPECT_EQ(scenario.Trace(), IncomeTrace());
    CheckIncomeAfter(kIncomeSteps);
}

INSTANTIATE_TEST_SUITE_P(Encodings, PlayerIncomeSave, ::testing::Bool());

} // namespace
} // namespace Tarv
