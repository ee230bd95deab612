// A planet's resources, tax, bonuses, artifact, ruin countdowns and
// culture in a real galaxy: two Terran planets at a star joined by one
// phase lane 30,000 long, two players (0 the local human, 1 a computer).
//
// The gameplay constants used are set here (the data folder gives none):
// a base tax of 0.1 per population, a quarter of the maximum population at
// set-up, a Normal income speed scalar of 0, and a culture reference length
// equal to the lane's, so a lane's points move by rate x step.
//
// The planet pass and the culture step run every 50 ticks with a step of
// 0.5 s, 120 times in 6,000 ticks.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/planets/PlanetResourceSetupInfo.h"
#include "facets/planets/culture/OrbitBodyCulture.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

// The star stands here and both planets are placed by offsets from it, so moving it moves the
// whole set-up together.
const GalaxyPosition kEconomyOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
// The neighbour's offset from home and the culture reference length both take this value. If the
// two differed, a lane's points would no longer move by rate x step, and the hundredth-step timing
// checked below would shift.
constexpr float kLaneLength = 30000.0f;
constexpr int32_t kEconomyTicks = 6000;
// Half of the run. After 60 steps at 1 point each, end A holds about 60 of its 100 points, so the
// save catches the lane while it is still being won.
constexpr int32_t kEconomySaveTick = 3000;

// Only the counts differ between the tests. The extraction rate of 1.5 and the refinery maximum of
// 2 are fixed because TheFourSpawnsShareOneBudget reads them back from the spawned asteroids.
PlanetResourceAsteroidSetupInfo AsteroidSetup(int32_t minCount, int32_t maxCount)
{
    PlanetResourceAsteroidSetupInfo setup;
    setup.minCount = minCount;
    setup.maxCount = maxCount;
    setup.extractionRate = 1.5f;
    setup.refineryRate = 0.5f;
    setup.maxRefineryCount = 2;
    return setup;
}

// Reads the resource from the asteroid's definition. The entity must have the resource asteroid
// facet, as there is no check for a missing one.
ResourceType ResourceOf(const Entity* asteroid)
{
    return asteroid->GetIResourceAsteroid()->GetDefinition().resource;
}

// A fresh two-planet world for each test. Most tests call the facets directly and check the result
// without running ticks. Both planets start unowned (player index -1), so a test that needs an
// owner sets one itself.
class PlanetEconomyWorld : public ::testing::Test {
protected:
    // The constants are set before any entity is created and before the world starts, so nothing
    // in the set-up can read other values.
    void SetUp() override
    {
        // A full copy by value. The constants are one global object that would carry these changes
        // into other tests.
        savedConstants_ = GetGameplayConstants();
        GameplayConstants& constants = GetGameplayConstants();
        constants.planet.baseTaxRatePerPopulation = 0.1f;
        constants.planet.startingPopulationPercOfMax = 0.25f;
        // A scalar of 0 means a factor of 1. It goes into each record, so the income speed has no
        // effect whichever record is in use.
        for (auto& speed : constants.incomeSpeed.records)
            speed.incomeRateGameSpeedScalar = 0.0f;
        for (auto& speed : constants.cultureSpeed.records)
            speed.cultureConnectionReferenceLength = kLaneLength;
        // Half of a rate is passed on over a lane that is fully held. Home's 2 comes back from the
        // neighbour as 2 x 0.5 = 1, the rate CheckTheEnd expects at end B, and that is above the
        // minimum of 0.1 set next.
        constants.culture.culturePropagationPerc = 0.5f;
        constants.culture.minPropagatedCultureRate = 0.1f;
        constants.culture.cultureDecayRate = -1.0f;

        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kEconomyOrigin);
        // The planets differ only by kLaneLength along the third axis, which makes the lane
        // between them exactly that long.
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        neighbour = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, kLaneLength});
        // The order of the arguments decides the ends: home is end A and the neighbour end B. The
        // culture tests rely on this when they read playerCultureInfoFromA for what home sends.
        lane = scenario.Connect(*home, *neighbour);
        scenario.Flush();
        scenario.World().Start();
    }

    // Puts the whole struct back, which also undoes changes made inside single tests, such as the
    // income speed of record 1 or the culture repel multipliers.
    void TearDown() override { GetGameplayConstants() = savedConstants_; }

    // Gives a reference into the live planet, so writes through it change the planet itself. It
    // must be given a planet, as neither step checks for null.
    static PlanetFeatures& Features(Entity* planet) { return *planet->GetIPlanet()->GetFeatures(); }
    static PlanetResources& Resources(Entity* planet) { return Features(planet).resources; }

    // Returns the bonus so that the caller can change the stage it needs. The planet's list has it
    // at once, without a flush, and it leaves the world when the planet does.
    Entity* AddBonus(Entity* planet, std::u16string_view name)
    {
        Entity* bonus = scenario.Create(name);
        Features(planet).bonuses.AddBonus(bonus);
        return bonus;
    }

    GalaxyScenario scenario;
    // These pointers hold only while the entities stay in the world. Code that runs after a save
    // has been loaded looks its entities up by id instead.
    Entity* home = nullptr;
    Entity* neighbour = nullptr;
    Entity* lane = nullptr;

private:
    GameplayConstants savedConstants_;
};

// --- Resource asteroids ----------------------------------------------------------------

TEST_F(PlanetEconomyWorld, TheFourSpawnsShareOneBudget)
{
    PlanetResourceSetupInfo setup;
    // The four minimums alone ask for 4 + 1 + 1 + 1 = 7, so a budget of 5 has to cut someone
    // short, and the order of the spawns decides who. The metal range of 4 to 4 leaves nothing to
    // chance, and the crystal spawn is cut to 1 whatever it draws from 1 to 3.
    setup.totalMaxResourceAsteroids = 5;
    setup.asteroidSpawnAngleVariance = 0.5f;
    setup.metalResourceAsteroidSetup = AsteroidSetup(4, 4);
    setup.crystalResourceAsteroidSetup = AsteroidSetup(1, 3);
    setup.neutralMetalResourceAsteroidSetup = AsteroidSetup(1, 2);
    setup.neutralCrystalResourceAsteroidSetup = AsteroidSetup(1, 1);
    Resources(home).SetupResourceAsteroids(setup);
    scenario.Flush();

    // Four metal leave the crystal spawn a budget of 1; it spawns that one
    // and the neutral spawns get nothing.
    const EntityList& asteroids = Resources(home).ResourceAsteroids();
    std::vector<ResourceType> kinds;
    for (const Entity* asteroid : asteroids)
        kinds.push_back(ResourceOf(asteroid));
    // The order counts as well as the numbers: the list keeps the asteroids in the order they were
    // spawned, metal first.
    const std::vector<ResourceType> expected = {ResourceType::Metal, ResourceType::Metal, ResourceType::Metal,
                                                ResourceType::Metal, ResourceType::Crystal};
    EXPECT_EQ(kinds, expected);
    for (const Entity* asteroid : asteroids) {
        EXPECT_EQ(asteroid->GetIChild()->GetParent(), home);
        // Home has no owner yet, so its asteroids have none either.
        EXPECT_EQ(asteroid->GetIPlayerOwned()->GetPlayerIndex(), -1);
        EXPECT_EQ(asteroid->GetIResourceAsteroid()->extractionRate, 1.5f);
        EXPECT_EQ(asteroid->GetIResourceAsteroid()->maxRefineryCount, 2);
        EXPECT_EQ(asteroid->GetISpatial()->GetRadius(), 100.0f);
    }
    EXPECT_EQ(Resources(home).CountFreeAsteroids(ResourceType::Crystal), 1);
    // The search goes in list order, so the first metal asteroid is the one at the front. A
    // resource that no asteroid here holds gives null rather than another kind.
    EXPECT_EQ(Resources(home).FindFreeAsteroid(ResourceType::Metal), asteroids.Front());
    EXPECT_EQ(Resources(home).FindFreeAsteroid(ResourceType::Credits), nullptr);
    // A quarter of the first Population stage's 40.
    EXPECT_EQ(Resources(home).population, 10.0f);

    // The asteroids follow the planet's owner.
    home->GetIPlayerOwned()->SetPlayerIndex(1, false);
    for (const Entity* asteroid : asteroids)
        EXPECT_EQ(asteroid->GetIPlayerOwned()->GetPlayerIndex(), 1);
}

// A spawn draws its count at random, so the cases give bounds instead of one number. The highest
// bound is the smaller of the maximum and the budget.
TEST_F(PlanetEconomyWorld, ASpawnCountsFromMinToMaxWithinItsBudget)
{
    struct SpawnCase {
        int32_t minCount;
        int32_t maxCount;
        int32_t budget;
        int32_t lowest;
        int32_t highest;
    };
    // The budget wins over the minimum too: a range of 2 to 4 with a budget of 1 gives exactly 1.
    const SpawnCase cases[] = {
        {2, 4, 10, 2, 4},
        // A minimum above the maximum still gives at most the maximum.
        {5, 3, 10, 3, 3},
        {2, 4, 1, 1, 1},
        {2, 4, 0, 0, 0},
        {0, 0, 10, 0, 0},
    };
    for (const SpawnCase& c : cases) {
        // Several draws per case give a wrong bound more chances to show.
        for (int32_t i = 0; i < 6; ++i) {
            // Asteroids from earlier draws and cases stay on the planet, so the list is compared
            // with its count just before the spawn. No flush lies between, which means a spawn
            // must enter its asteroids in the list at once.
            const int32_t before = Resources(home).ResourceAsteroids().Count();
            const int32_t spawned = Resources(home).SpawnResourceAsteroids(
                u"ResourceAsteroidMetal", AsteroidSetup(c.minCount, c.maxCount), 3.0f, false, c.budget);
            EXPECT_GE(spawned, c.lowest) << c.minCount << "-" << c.maxCount << " budget " << c.budget;
            EXPECT_LE(spawned, c.highest) << c.minCount << "-" << c.maxCount << " budget " << c.budget;
            EXPECT_EQ(Resources(home).ResourceAsteroids().Count(), before + spawned);
        }
    }
}

TEST_F(PlanetEconomyWorld, AsteroidsOfRadius100CollideBelow600)
{
    // The limit itself is far enough: 600 passes and 599.9 does not. It shrinks with the radii, so
    // two points of radius 0 at the same place do not count as too close.
    EXPECT_TRUE(AreResourceAsteroidsTooClose(599.9f, 100.0f, 100.0f));
    EXPECT_FALSE(AreResourceAsteroidsTooClose(600.0f, 100.0f, 100.0f));
    // At 200 the two surfaces just touch, since 100 + 100 = 200. That is still well inside the
    // required gap.
    EXPECT_TRUE(AreResourceAsteroidsTooClose(200.0f, 100.0f, 100.0f));
    EXPECT_FALSE(AreResourceAsteroidsTooClose(0.0f, 0.0f, 0.0f));

    // A few on a wide arc find clear places.
    Resources(home).SpawnResourceAsteroids(u"ResourceAsteroidMetal", AsteroidSetup(8, 8), 3.0f, false, 8);
    const EntityList& asteroids = Resources(home).ResourceAsteroids();
    for (const Entity* a : asteroids) {
        for (const Entity* b : asteroids) {
            // An asteroid is at distance 0 from itself and would fail the check.
            if (a == b)
                continue;
            const float apart = Vector3Length(
                a->GetISpatial()->GetBasis().position.GetOffsetTo(b->GetISpatial()->GetBasis().position));
            EXPECT_GE(apart, 600.0f);
        }
    }
}

TEST_F(PlanetEconomyWorld, ACrowdedPlacementGivesUpAndUsesItsLastCandidate)
{
    // 90 asteroids on a line (no angle) cannot all stand 600 apart: the
    // placement of the late ones gives up after its tries, and the spawn
    // ends.
    const int32_t spawned =
        Resources(home).SpawnResourceAsteroids(u"ResourceAsteroidCrystal", AsteroidSetup(90, 90), 0.0f, false, 90);
    // Giving up on a clear place does not drop the asteroid. It is put at the last place tried, so
    // the full count is still reached.
    EXPECT_EQ(spawned, 90);
    const EntityList& asteroids = Resources(home).ResourceAsteroids();
    int32_t crowded = 0;
    for (const Entity* a : asteroids) {
        for (const Entity* b : asteroids) {
            const float apart = Vector3Length(
                a->GetISpatial()->GetBasis().position.GetOffsetTo(b->GetISpatial()->GetBasis().position));
            // The conditional binds more loosely than the and, so the whole test picks 1 or 0.
            // Each close pair is counted twice, once from either side, which does no harm because
            // only a count above 0 is asked for.
            crowded += a != b && apart < 600.0f ? 1 : 0;
        }
    }
    EXPECT_GT(crowded, 0);
}

TEST_F(PlanetEconomyWorld, NeutralAsteroidsAskForTheExtractorOfTheirResource)
{
    EXPECT_EQ(NeutralExtractorName(ResourceType::Metal), u"PLANETMODULE_TECHORBITALMETALEXTRACTOR");
    EXPECT_EQ(NeutralExtractorName(ResourceType::Crystal), u"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR");
    // Credits has no neutral extractor, which shows as an empty name rather than a failure.
    EXPECT_EQ(NeutralExtractorName(ResourceType::Credits), u"");
}

TEST_F(PlanetEconomyWorld, AnAsteroidLeavingTheGalaxyLeavesTheList)
{
    Resources(home).SpawnResourceAsteroids(u"ResourceAsteroidMetal", AsteroidSetup(2, 2), 3.0f, false, 2);
    scenario.Flush();
    // With exactly two asteroids, front and back are the two different ones, so the one that is
    // expected to remain is known by its id.
    Entity* first = Resources(home).ResourceAsteroids().Front();
    const Entity* second = Resources(home).ResourceAsteroids().Back();
    // This only queues the removal; the flush carries it out and the planet's list drops the
    // asteroid. The pointer to the first one must not be used after that.
    scenario.World().QueueEntityRemoval(first);
    scenario.Flush();
    EXPECT_EQ(TestKit::IdsOf(Resources(home).ResourceAsteroids()), std::vector<int32_t>{second->id});
}

// --- Population and tax ----------------------------------------------------------------

TEST_F(PlanetEconomyWorld, PopulationDamageNeverLeavesLessThanNothing)
{
    Resources(home).population = 12.0f;
    Resources(home).TakePopulationDamage(5.0f);
    EXPECT_EQ(Resources(home).population, 7.0f);
    // 7 - 50 would be -43, and the population is held at 0 instead.
    Resources(home).TakePopulationDamage(50.0f);
    EXPECT_EQ(Resources(home).population, 0.0f);
}

TEST_F(PlanetEconomyWorld, APopulationAboveTheMaximumDropsToIt)
{
    home->GetIPlayerOwned()->SetPlayerIndex(0, false);
    Resources(home).population = 55.0f;
    // One step is enough: the 15 above the maximum of 40 go at once, not at a rate per second.
    Resources(home).Update(0.5f);
    EXPECT_EQ(Resources(home).population, 40.0f);
}

// The inputs are given by hand here instead of coming from GetTaxIncomeInfo. The stage bonus is
// added after the allegiance, so a low allegiance does not soften a penalty: (10 + 5) x 0.5 - 2 =
// 5.5, where (10 + 5 - 2) x 0.5 would give 6.5.
TEST_F(PlanetEconomyWorld, TaxFollowsItsFormula)
{
    struct TaxCase {
        const char* title;
        float baseTax;
        float researchMultiplier;
        float stageBonus;
        float additiveBonus;
        float allegiance;
        float buffFactor;
        float tax;
    };
    const TaxCase cases[] = {
        // ((1 x 10 + 5) x 0.5 - 2) x mod(0) x 1.
        {"worked example", 10.0f, 1.0f, -2.0f, 5.0f, 0.5f, 1.0f, 5.5f},
        // A research value of -1 gives 1 / 2, +1 gives 2.
        {"research halves", 10.0f, 0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 5.0f},
        {"research doubles", 10.0f, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f, 20.0f},
        // Stolen production of 1.2 stops tax and upkeep alike.
        {"stolen", 10.0f, 1.0f, -2.0f, 5.0f, 0.5f, 0.0f, 0.0f},
        // Upkeep: a stage penalty beyond the population's tax.
        {"upkeep", 1.0f, 1.0f, -3.0f, 0.0f, 1.0f, 1.0f, -2.0f},
    };
    // The inputs are whole numbers and halves, which a float holds exactly, so the results can be
    // compared without a tolerance.
    for (const TaxCase& c : cases) {
        PlanetTaxIncomeInfo info;
        info.planet = home;
        info.baseTax = c.baseTax;
        info.researchMultiplier = c.researchMultiplier;
        info.stageBonus = c.stageBonus;
        info.additiveBonus = c.additiveBonus;
        info.allegiance = c.allegiance;
        info.buffFactor = c.buffFactor;
        EXPECT_EQ(PlanetResources::ComputeTaxIncome(info), c.tax) << c.title;
    }
    // The income speed scales through the modifier rule: 0.5 gives 1.5.
    GetGameplayConstants().incomeSpeed.records[1].incomeRateGameSpeedScalar = 0.5f;
    // The fields not set here keep defaults that change nothing: no stage or additive bonus and a
    // buff factor of 1. That leaves 10 x 1.5 = 15.
    PlanetTaxIncomeInfo info;
    info.planet = home;
    info.baseTax = 10.0f;
    info.researchMultiplier = 1.0f;
    info.allegiance = 1.0f;
    EXPECT_EQ(PlanetResources::ComputeTaxIncome(info), 15.0f);
}

// An owned planet with a population of 30 would have a base tax of 30 x 0.1 = 3. Without an owner
// the base is already 0 when the inputs are gathered, so ComputeTaxIncome needs no case of its own
// for it.
TEST_F(PlanetEconomyWorld, AnUnownedPlanetPaysNoTax)
{
    Resources(home).population = 30.0f;
    const PlanetTaxIncomeInfo info = Resources(home).GetTaxIncomeInfo();
    EXPECT_EQ(info.planet, home);
    EXPECT_EQ(info.baseTax, 0.0f);
    EXPECT_EQ(info.buffFactor, 1.0f);
    EXPECT_EQ(PlanetResources::ComputeTaxIncome(info), 0.0f);
}

// --- Bonuses, artifacts and ruins -----------------------------------------------------------

TEST_F(PlanetEconomyWorld, ActiveBonusesSumAndAModifierUsesTheRule)
{
    // The first two bonuses need no stage above 0 and so count at once. The market gives 1.5 of
    // the 3.5 in additive tax and the harbour the other 2.
    AddBonus(home, u"PlanetBonusMarket");
    AddBonus(home, u"PlanetBonusHarbour");
    // Needs stage 1 of the ArtifactLevel path; the planet stands at 0.
    Entity* later = AddBonus(home, u"PlanetBonusMarket");
    // This takes effect although the bonus is already in the list. If it were counted, the sum
    // below would be 3.5 + 1.5 = 5.
    later->GetIPlanetBonus()->upgradeLevelNeeded = 1;
    const PlanetBonuses& bonuses = Features(home).bonuses;
    EXPECT_EQ(bonuses.GetFloatBonus(PlanetBonusFloatType::AdditiveTaxIncome), 3.5f);
    // A value of 0 or more gives 1 + value, and one below 0 gives 1 / (1 - value). The sum of -0.5
    // therefore becomes 1 / 1.5 and not 0.5, and the factor stays above 0 however negative the sum
    // is.
    EXPECT_EQ(bonuses.GetFloatBonusModifier(PlanetBonusFloatType::AdditiveCultureSpreadPerc), 1.0f / 1.5f);
    EXPECT_EQ(bonuses.GetIntBonus(PlanetBonusIntType::ModuleConstructors), 2);
    // A kind that no bonus on the planet has sums to 0.
    EXPECT_EQ(bonuses.GetFloatBonus(PlanetBonusFloatType::MetalIncomePerc), 0.0f);

    // The additive bonus enters the tax before the allegiance.
    home->GetIPlayerOwned()->SetPlayerIndex(0, false);
    // Full allegiance takes that factor out of the result, leaving 20 x 0.1 = 2 plus the bonus.
    home->GetIPlanet()->allegiance = 1.0f;
    Resources(home).population = 20.0f;
    const PlanetTaxIncomeInfo info = Resources(home).GetTaxIncomeInfo();
    EXPECT_EQ(info.additiveBonus, 3.5f);
    EXPECT_EQ(PlanetResources::ComputeTaxIncome(info), 2.0f + 3.5f);
}

// Each roll overwrites the stage from the one before. Only the range is checked, both ends
// included, as the roll itself is random.
TEST_F(PlanetEconomyWorld, ABonusRollsAStageInItsRange)
{
    Entity* caves = AddBonus(home, u"PlanetBonusCrystalCaves");
    for (int32_t i = 0; i < 20; ++i) {
        caves->GetIPlanetBonus()->RollUpgradeLevelNeeded(GetCore().SynchronisedRandom());
        EXPECT_GE(caves->GetIPlanetBonus()->upgradeLevelNeeded, 1);
        EXPECT_LE(caves->GetIPlanetBonus()->upgradeLevelNeeded, 3);
    }
}

TEST_F(PlanetEconomyWorld, BonusesAtAStageAreAnnouncedToALocalOwnerOnly)
{
    scenario.LoadStrings();
    AddBonus(home, u"PlanetBonusMarket")->GetIPlanetBonus()->upgradeLevelNeeded = 0;
    AddBonus(home, u"PlanetBonusHarbour")->GetIPlanetBonus()->upgradeLevelNeeded = 0;
    {
        // The block ends this recorder before home passes to the computer player, so the second
        // recorder hears nothing of these events.
        TestKit::RecordedGameEvents events;
        home->GetIPlayerOwned()->SetPlayerIndex(0, false);
        EXPECT_TRUE(Features(home).bonuses.NotifyBonusesAtLevel(0));
        // An assert and not an expect, because the next line reads the first event and must not
        // run on an empty list.
        ASSERT_EQ(events.events.size(), 2u);
        EXPECT_EQ(events.events[0].type, GameEventType::BonusDiscovered);
        // No bonus needs stage 2, so there is nothing to announce and the answer is false.
        EXPECT_FALSE(Features(home).bonuses.NotifyBonusesAtLevel(2));
    }
    // The change of owner has messages of its own for the local player.
    home->GetIPlayerOwned()->SetPlayerIndex(1, false);
    TestKit::RecordedGameEvents events;
    // Still true: the result says that there are bonuses at this stage, not that anyone was told
    // about them.
    EXPECT_TRUE(Features(home).bonuses.NotifyBonusesAtLevel(0));
    EXPECT_TRUE(events.events.empty());
}

TEST_F(PlanetEconomyWorld, AnArtifactIsDiscoveredOnlyAtItsLevelUnlessForced)
{
    PlanetArtifacts& artifacts = Features(home).artifacts;
    EXPECT_FALSE(artifacts.TryDiscover(0, false)) << "no artifact";
    artifacts.SetArtifact(u"ResearchEfficientLabs", 1);
    home->GetIPlayerOwned()->SetPlayerIndex(0, false);
    // The owner stands at stage 0 of the ArtifactLevel path.
    EXPECT_FALSE(artifacts.TryDiscover(0, false));
    EXPECT_FALSE(artifacts.IsActiveForPlayer(0));
    // Force skips the comparison of stages: the artifact needs 1, the owner stands at 0, and it is
    // found all the same.
    EXPECT_TRUE(artifacts.TryDiscover(0, true));
    EXPECT_TRUE(artifacts.hasArtifactBeenDiscoveredByAnyPlayer);
    // Setting it again with a needed stage of 0 brings it within the owner's reach, so it is
    // active and can be discovered without force. It works for the planet's owner alone, which is
    // why player 1 and the index for nobody both get false.
    artifacts.SetArtifact(u"ResearchEfficientLabs", 0);
    EXPECT_TRUE(artifacts.IsActiveForPlayer(0));
    EXPECT_FALSE(artifacts.IsActiveForPlayer(1));
    EXPECT_FALSE(artifacts.IsActiveForPlayer(-1));
    EXPECT_TRUE(artifacts.TryDiscover(0, false));
}

TEST_F(PlanetEconomyWorld, ARuinCountdownReachingZeroFiresOnce)
{
    PlanetRuin& ruin = Features(home).ruin;
    // Kinds 2 and 5 get the same time and run out in the same step, so the test also fixes which
    // one is reported: kind 2.
    ruin.Start(2, 1.0f);
    ruin.Start(5, 1.0f);
    ruin.Update(0.5f);
    EXPECT_TRUE(ruin.progress[2].isStarted);
    ruin.Update(0.5f);
    EXPECT_FALSE(ruin.progress[2].isStarted);
    EXPECT_EQ(ruin.currRuinType, 2);
    // Cleared by hand so that the third update can show that a countdown which has run out does
    // not set the kind again.
    ruin.currRuinType = 0;
    ruin.Update(0.5f);
    EXPECT_EQ(ruin.currRuinType, 0);
}

// --- Culture ---------------------------------------------------------------------------

FloatPerNormalPlayerArray SourceRates(std::initializer_list<std::pair<int32_t, float>> rates)
{
    FloatPerNormalPlayerArray result;
    // Every slot is cleared before the list is applied, so a caller names only the players that
    // have a source.
    for (float& rate : result.values)
        rate = 0.0f;
    for (const auto& [player, rate] : rates)
        result[player] = rate;
    return result;
}

TEST_F(PlanetEconomyWorld, OnlyTheStrongestPlayersRateSurvivesLessItsRivals)
{
    struct RateCase {
        const char* title;
        FloatPerNormalPlayerArray sources;
        int32_t highest;
        float rate;
    };
    // Each case is set on the same planet, so a call must also clear what the last one left. When
    // nobody has a source the index is still 0, so the index means something only together with
    // its rate.
    const RateCase cases[] = {
        {"alone", SourceRates({{1, 3.0f}}), 1, 3.0f},
        // Ties keep the lower slot, less the other's rate.
        {"tied", SourceRates({{0, 2.0f}, {1, 2.0f}}), 0, 0.0f},
        {"rival", SourceRates({{0, 1.0f}, {1, 4.0f}}), 1, 3.0f},
        {"nobody", SourceRates({}), 0, 0.0f},
    };
    for (const RateCase& c : cases) {
        SetCultureRates(*home, c.sources);
        const OrbitBodyCultureInfo& info = home->GetIOrbitBody()->cultureInfo;
        EXPECT_EQ(info.highestCultureRatePlayerIndex, c.highest) << c.title;
        for (int32_t i = 0; i < kNormalPlayerCount; ++i)
            EXPECT_EQ(info.cultureRatePerConnectionPerPlayer[i], i == c.highest ? c.rate : 0.0f) << c.title << i;
    }
    // Allies do not take from each other.
    scenario.Ally(0, 1, AllianceType::PeaceTreaty);
    // 4 - 1 = 3 was left while the two were rivals; under a treaty the full 4 stays.
    SetCultureRates(*home, SourceRates({{0, 1.0f}, {1, 4.0f}}));
    EXPECT_EQ(home->GetIOrbitBody()->cultureInfo.cultureRatePerConnectionPerPlayer[1], 4.0f);
}

TEST_F(PlanetEconomyWorld, ACapitalShipRepelsAnEnemysCultureAtItsBody)
{
    // The two multipliers differ so that the results tell an unowned body from an enemy's: 0.5 x 2
    // = 1 against 0.5 x 3 = 1.5.
    GetGameplayConstants().culture.neutralOrbitBodyCultureRepelRateMultiplier = 2.0f;
    GetGameplayConstants().culture.enemyOrbitBodyCultureRepelRateMultiplier = 3.0f;
    Entity* cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *neighbour, {3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    // Its "CultureProtectRate" at level 0 is 0.5; the neighbour is
    // unowned: x 2.
    EXPECT_EQ(GetCultureRepelRate(*cruiser), 1.0f);
    // The result is the amount to take off player 0's rate of 2, not the rate that is left over.
    EXPECT_EQ(GetCultureResistance(*neighbour, 0, 2.0f), 1.0f);
    EXPECT_EQ(GetCultureResistance(*neighbour, 1, 2.0f), 0.0f) << "its own player";
    // At a body of an enemy: x 3.
    neighbour->GetIPlayerOwned()->SetPlayerIndex(0, false);
    EXPECT_EQ(GetCultureRepelRate(*cruiser), 1.5f);

    // Player 0 sends 2 down the lane from home; the cruiser takes 1.
    neighbour->GetIPlayerOwned()->SetPlayerIndex(-1, false);
    home->GetIPlayerOwned()->SetPlayerIndex(0, false);
    SetCultureRates(*home, SourceRates({{0, 2.0f}}));
    // Two culture steps, enough for home's rate to reach end A of the lane less what the neighbour
    // resists: 2 - 1 = 1.
    scenario.RunTicks(100);
    EXPECT_EQ(lane->GetIPlanetConnection()->playerCultureInfoFromA.records[0].cultureRate, 1.0f);
    // Friends repel nothing.
    scenario.Ally(0, 1, AllianceType::CeaseFire);
    EXPECT_EQ(GetCultureResistance(*neighbour, 0, 2.0f), 0.0f);
}

TEST_F(PlanetEconomyWorld, ASourcesRateGoesThroughThePlanetsBonusAndIsNothingOnceItDies)
{
    // "AdditiveCultureSpreadPerc" -0.5: 3 / 1.5.
    AddBonus(home, u"PlanetBonusHarbour");
    EXPECT_EQ(GetCultureSourceRate(*home, nullptr, 0, 3.0f), 2.0f);
    // A planet without bonuses has a factor of 1, so the rate passes unchanged even with no player
    // and no source entity.
    EXPECT_EQ(GetCultureSourceRate(*neighbour, nullptr, -1, 3.0f), 3.0f);
    Entity* cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *home, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    EXPECT_EQ(GetCultureSourceRate(*home, cruiser, 0, 3.0f), 2.0f);
    // Only the flag is set and the ship is still in the world, so its culture must stop at its
    // death and not wait for its removal.
    cruiser->GetIDamage()->dead = true;
    EXPECT_EQ(GetCultureSourceRate(*home, cruiser, 0, 3.0f), 0.0f);
}

TEST_F(PlanetEconomyWorld, AForeignLeadersCulturePenalisesBuildingAndTheOwnerResists)
{
    neighbour->GetIPlayerOwned()->SetPlayerIndex(1, false);
    home->GetIPlayerOwned()->SetPlayerIndex(0, false);
    scenario.PlayerAt(0).research.SetCurrentTotal(ResearchFloatModifier::CultureEnemyBuildRateAdjustment, 0.4f);
    scenario.PlayerAt(1).research.SetCurrentTotal(ResearchFloatModifier::CultureResistPercent, 0.25f);
    // Player 0 leads the home end of the lane with 50 points.
    PlayerCultureInfoWithLeader& end = lane->GetIPlanetConnection()->playerCultureInfoFromA;
    end.leaderIndex = 0;
    end.records[0].culturePoints = 50.0f;

    // 50 / 100 x 0.4 over the neighbour's one lane.
    UpdateEnemyCultureBuildRatePenalty(*neighbour);
    // A reference, so the checks after the treaty further down read the newly computed values.
    const OrbitBodyCultureInfo& info = neighbour->GetIOrbitBody()->cultureInfo;
    // The penalty is kept under the player whose culture causes it, and the cached value is what
    // the neighbour's owner suffers.
    EXPECT_EQ(info.enemyCultureBuildRatePenalty[0], 0.2f);
    EXPECT_EQ(info.cachedEnemyCultureBuildRatePenalty, 0.2f);
    // Its own culture costs the home planet's owner nothing.
    UpdateEnemyCultureBuildRatePenalty(*home);
    EXPECT_EQ(home->GetIOrbitBody()->cultureInfo.cachedEnemyCultureBuildRatePenalty, 0.0f);
    // The owner resists a quarter of a foreign rate, none of its own.
    EXPECT_EQ(GetCultureResistance(*neighbour, 0, 2.0f), 0.5f);
    EXPECT_EQ(GetCultureResistance(*neighbour, 1, 2.0f), 0.0f);
    // Seen from player 1, the 50 points of a rival count against it: -50 / 100 over one lane. Once
    // the two are allied the same points count in its favour, as 0.5.
    EXPECT_EQ(GetAverageConnectionCulture(*neighbour, 1), -0.5f);

    scenario.Ally(0, 1, AllianceType::PeaceTreaty);
    // The penalty is a stored value, so it is worked out again once the treaty holds.
    UpdateEnemyCultureBuildRatePenalty(*neighbour);
    EXPECT_EQ(info.cachedEnemyCultureBuildRatePenalty, 0.0f);
    EXPECT_EQ(GetAverageConnectionCulture(*neighbour, 1), 0.5f);
}

TEST_F(PlanetEconomyWorld, APlanetLeavingTheGalaxyTakesItsBonusesWithIt)
{
    // The id is kept rather than the pointer, because the bonus is expected to be gone by the time
    // it is looked up.
    const int32_t bonus = AddBonus(neighbour, u"PlanetBonusMarket")->id;
    scenario.Flush();
    scenario.World().QueueEntityRemoval(neighbour);
    scenario.Flush();
    // A second flush lets removals that were queued during the first one finish.
    scenario.Flush();
    EXPECT_EQ(scenario.World().FindEntityByID(bonus), nullptr);
    EXPECT_TRUE(scenario.World().EntitiesOfType(EntityType::PlanetBonus).IsEmpty());
}

TEST(PlanetCultureEnds, LeadersGainLoseAndBalance)
{
    // The two ends of a lane are plain values here, so this test needs no world. The points carry
    // over from step to step, which makes the order of the calls part of the test.
    PlayerCultureInfoWithLeader a;
    PlayerCultureInfoWithLeader b;
    // No rate and no leader: nothing changes.
    a.UpdateLeader(0.5f, 1.0f, -1.0f);
    EXPECT_EQ(a.leaderIndex, -1);
    // Player 3 alone: 3 x (3 / 3) x 0.5.
    a.records[3].cultureRate = 3.0f;
    a.UpdateLeader(0.5f, 1.0f, -1.0f);
    EXPECT_EQ(a.leaderIndex, 3);
    EXPECT_EQ(a.records[3].culturePoints, 1.5f);
    // Overtaken by player 4: the leader stays and loses the difference.
    a.records[4].cultureRate = 5.0f;
    a.UpdateLeader(0.5f, 1.0f, -1.0f);
    EXPECT_EQ(a.leaderIndex, 3);
    EXPECT_EQ(a.records[3].culturePoints, 0.5f);
    // The leader loses (5 - 3) x 0.5 = 1 again, and 0.5 - 1 is below 0, so the lead is given up.
    // Player 4 does not take it in this same update but in the next one.
    a.UpdateLeader(0.5f, 1.0f, -1.0f);
    EXPECT_EQ(a.leaderIndex, -1) << "below 0";
    EXPECT_EQ(a.records[4].culturePoints, 0.0f) << "a non-leader keeps no points";
    // A connection of length 0 never moves its points.
    a.UpdateLeader(0.5f, 0.0f, -1.0f);
    // The lead still passes to player 4, although the points cannot move.
    EXPECT_EQ(a.leaderIndex, 4);
    EXPECT_EQ(a.records[4].culturePoints, 0.0f);

    // Two leaders over 100 give back the excess by their rates' shares.
    a.records[4].culturePoints = 80.0f;
    a.records[4].cultureRate = 3.0f;
    b.leaderIndex = 2;
    b.records[2].culturePoints = 40.0f;
    b.records[2].cultureRate = 1.0f;
    // 80 + 40 is 20 over 100. Each end gives back by the other end's share of the rates, so the
    // stronger one loses less: a gives 20 x 1/4 = 5 and b gives 20 x 3/4 = 15, and the two add up
    // to 100 again.
    BalanceCulture(a, b);
    EXPECT_EQ(a.records[4].culturePoints, 75.0f);
    EXPECT_EQ(b.records[2].culturePoints, 25.0f);
    // 75 against 25 is not enough for either: with different leaders one end has to be full.
    EXPECT_EQ(GetDominantPlayerIndex(a, b), -1);
    a.records[4].culturePoints = 100.0f;
    // The full end a decides this alone, although player 2 still leads end b with 25 points.
    EXPECT_EQ(GetDominantPlayerIndex(a, b), 4);
    // One player leading both ends with half a point each dominates.
    b.leaderIndex = 4;
    // Together this is a single point out of 100. It is enough because nobody else leads either
    // end.
    a.records[4].culturePoints = 0.5f;
    b.records[4].culturePoints = 0.5f;
    EXPECT_EQ(GetDominantPlayerIndex(a, b), 4);
    // A lone leader is held to 100.
    b.leaderIndex = -1;
    // End b still has old points in its records, but without a leader they do not count, so only
    // the limit of 100 applies.
    a.records[4].culturePoints = 130.0f;
    BalanceCulture(a, b);
    EXPECT_EQ(a.records[4].culturePoints, 100.0f);
}

// The shown value goes from the previous points to the current ones, both out of 100, by the
// fraction (tick - 1) mod 50 / 50. Tick 26 is 25 / 50 of the way from 0.2 to 0.7, which is 0.45,
// and tick 51 starts the next round at 0.2 again.
TEST(PlanetCultureEnds, TheShownCultureMovesOverTheFiftyFrames)
{
    PlayerCultureInfo record;
    record.prevCulturePoints = 20.0f;
    record.culturePoints = 70.0f;
    EXPECT_EQ(record.GetDisplayCulture(1), 0.2f);
    EXPECT_EQ(record.GetDisplayCulture(26), 0.2f + 0.5f * 0.5f);
    EXPECT_EQ(record.GetDisplayCulture(51), 0.2f);
}

// --- The scenario ----------------------------------------------------------------------

// Player 0 colonises the home planet at set-up and spreads culture from
// it at 2 a second per lane.
class PlanetEconomyRun : public PlanetEconomyWorld {
protected:
    void SetUp() override
    {
        // GoogleTest calls only this override, so the base set-up has to be called here, and
        // first: it creates home and sets the constants that the rest depends on.
        PlanetEconomyWorld::SetUp();
        // The cast is unchecked and relies on home having been placed from a planet definition.
        // The asteroid setup here comes from that definition, unlike the hand-made setups above.
        const auto& definition = static_cast<const PlanetDef&>(*home->definition);
        Resources(home).SetupResourceAsteroids(definition.planetDefinition.planetResourceSetupInfo);
        // The owner is set after the spawn; the asteroids take over the new owner.
        home->GetIPlayerOwned()->SetPlayerIndex(0, false);
        AddBonus(home, u"PlanetBonusMarket");
        SetCultureRates(*home, SourceRates({{0, 2.0f}}));
        scenario.Flush();
        homeId = home->id;
        neighbourId = neighbour->id;
        laneId = lane->id;
    }

    // Gives null for an id that is no longer in the world, and Lane() does not check for that.
    // Looking up each time is what lets CheckTheEnd work on a world that has been loaded from a
    // save.
    Entity* Find(int32_t id) { return scenario.World().FindEntityByID(id); }
    const IPlanetConnection& Lane() { return *Find(laneId)->GetIPlanetConnection(); }

    // One checksum for each hundredth tick from 0 to 5900. The state after the last tick is not
    // among them, which is why CheckTheEnd looks at it separately. When the comparison fails, the
    // first entry that differs shows roughly when the runs parted.
    static std::vector<TracePoint> EconomyTrace()
    {
        return {
            {0, -334791476}, {100, 1004177090}, {200, 1199440943}, {300, 599274511}, {400, 707309115},
            {500, 34102272}, {600, 1956049020}, {700, 345378893}, {800, 1577687659}, {900, -1249237061},
            {1000, 1635870244}, {1100, -1214674130}, {1200, -1635085195}, {1300, -314542151}, {1400, 1084267581},
            {1500, -1381431521}, {1600, 1576436442}, {1700, 1049561735}, {1800, 1043634688}, {1900, 1250766003},
            {2000, 1385152079}, {2100, 1156008595}, {2200, 281201999}, {2300, -1513143722}, {2400, -204560972},
            {2500, -355470502}, {2600, 2072586100}, {2700, -1775223269}, {2800, 751121353}, {2900, 814744774},
            {3000, -766821044}, {3100, -131459346}, {3200, -1348922127}, {3300, -177326460}, {3400, -972981545},
            {3500, 512221496}, {3600, -65705759}, {3700, 1548489017}, {3800, 1025628622}, {3900, -1669414385},
            {4000, 2027538831}, {4100, -794169336}, {4200, -1561512670}, {4300, -288450379}, {4400, -1278928224},
            {4500, -240403766}, {4600, -1473611486}, {4700, -671984163}, {4800, -2128719614}, {4900, -1528534318},
            {5000, -1226146633}, {5100, -755182417}, {5200, 1844137064}, {5300, -1994988475}, {5400, 655858913},
            {5500, 1244493506}, {5600, -183668052}, {5700, 721523047}, {5800, -285944911}, {5900, 1156070013},
        };
    }

    void CheckTheEnd()
    {
        Entity* planet = Find(homeId);
        // 10 at set-up, then 0.02 a second for 60 seconds.
        EXPECT_NEAR(Resources(planet).population, 11.2f, 1e-4f);
        // (0.1 x 11.2 + 1.5) x 0.75 (the scenario's base allegiance) + 0
        // (first stages).
        EXPECT_NEAR(PlanetResources::ComputeTaxIncome(Resources(planet).GetTaxIncomeInfo()), 2.62f * 0.75f, 1e-4f);
        // End A gained 1 a step for 100 steps and holds the lane; from then
        // on player 0 spreads back from the neighbour too, but end A's 100
        // leave no room for end B's points.
        EXPECT_EQ(Lane().playerCultureInfoFromA.leaderIndex, 0);
        EXPECT_EQ(Lane().playerCultureInfoFromA.records[0].culturePoints, 100.0f);
        // End B has a leader although it has no points, so a leader index alone does not mean that
        // there is culture at that end.
        EXPECT_EQ(Lane().playerCultureInfoFromB.leaderIndex, 0);
        EXPECT_EQ(Lane().playerCultureInfoFromB.records[0].culturePoints, 0.0f);
        // Half of home's rate of 2, through the propagation share set in the fixture.
        EXPECT_EQ(Lane().playerCultureInfoFromB.records[0].cultureRate, 1.0f);
        EXPECT_EQ(GetDominantPlayerIndex(Lane().playerCultureInfoFromA, Lane().playerCultureInfoFromB), 0);
        const Entity* other = Find(neighbourId);
        EXPECT_TRUE(other->GetIOrbitBody()->cultureInfo.doesPlayerHaveFullCultureConnectionArray[0]);
        // 100 points on the only lane count as 1 for the player who leads it and as -1 for a
        // rival; slot 10 gets neither.
        EXPECT_EQ(GetAverageConnectionCulture(*other, 0), 1.0f);
        EXPECT_EQ(GetAverageConnectionCulture(*other, 1), -1.0f);
        EXPECT_EQ(GetAverageConnectionCulture(*other, 10), 0.0f);
    }

    int32_t homeId = 0;
    int32_t neighbourId = 0;
    int32_t laneId = 0;
};

TEST_F(PlanetEconomyRun, CultureTakesTheNeutralNeighboursLaneAtTheHundredthStep)
{
    // The 99th step leaves end A at 99: nobody holds the lane yet.
    int32_t dominatedAt = -1;
    // Called during the run with the current tick. The check for -1 keeps the first tick at which
    // the lane is held, since it stays held afterwards.
    scenario.actions = [&](GalaxyScenario&, int32_t tick) {
        if (dominatedAt == -1 &&
            GetDominantPlayerIndex(Lane().playerCultureInfoFromA, Lane().playerCultureInfoFromB) == 0)
            dominatedAt = tick;
    };
    scenario.RunTicks(kEconomyTicks);
    // 100 points at 1 a step take 100 steps of 50 ticks, which is 5000 ticks. The window leaves
    // room for where in its 50 ticks a step falls.
    EXPECT_GT(dominatedAt, 4900);
    EXPECT_LE(dominatedAt, 5000);
    CheckTheEnd();
}

TEST_F(PlanetEconomyRun, ItsChecksumTraceIsPinned)
{
    scenario.RunTicks(kEconomyTicks);
    EXPECT_EQ(scenario.Trace(), EconomyTrace());
    CheckTheEnd();
}

// The parameter picks the encoding of the save, and the suite below runs both. Everything else is
// inherited, so the run is the same as the pinned one.
class PlanetEconomySave : public PlanetEconomyRun, public ::testing::WithParamInterface<bool> {};

TEST_P(PlanetEconomySave, TheRunGoesOnThroughASave)
{
    scenario.RunThroughSaves(kEconomyTicks, {{kEconomySaveTick, GetParam()}});
    // The same trace as the run without a save, so the entries after tick 3000 show that the
    // checksummed state came back complete and goes on alike.
    EXPECT_EQ(scenario.Trace(), EconomyTrace());
    CheckTheEnd();
}

INSTANTIATE_TEST_SUITE_P(Encodings, PlanetEconomySave, ::testing::Bool());

// --- Saved state as outside data ---------------------------------------------------------

TEST_F(PlanetEconomyRun, ASavedPlanetNamingWhatIsNotItsOwnLosesOnlyThat)
{
    scenario.RunTicks(kEconomySaveTick);
    std::string saved = scenario.Save(false);
    // Changes the first match only. The assert inside leaves just this lambda, which must return
    // nothing for it to compile, and the test itself goes on.
    const auto replace = [&saved](const std::string& from, const std::string& to) {
        const size_t at = saved.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    };
    const std::string homeText = std::to_string(homeId);
    const Entity* firstAsteroid = Resources(home).ResourceAsteroids().Front();
    // The ids are taken before loading, as they are what the loaded list has to match.
    const std::vector<int32_t> asteroids = TestKit::IdsOf(Resources(home).ResourceAsteroids());
    // The asteroid list also names the planet and the first asteroid twice;
    // the bonus list names the lane; a culture end leads with slot 12 and
    // holds 11 records; the ruin names kind 7 and four countdowns.
    replace("resourceAsteroids " + std::to_string(asteroids.size()) + "\r\n",
            "resourceAsteroids " + std::to_string(asteroids.size() + 2) + "\r\n\t\tid " + homeText +
                "\r\n\t\tid " + std::to_string(firstAsteroid->id) + "\r\n");
    // The count is raised along with the added id, so that the reader still takes in the right
    // number of entries and the text after them stays in step.
    replace("bonusesCount 1\r\n", "bonusesCount 2\r\n\t\tid " + std::to_string(laneId) + "\r\n");
    replace("leaderIndex 0", "leaderIndex 12");
    replace("currRuinType 0", "currRuinType 7");
    // False reports the checksum only. The world is loaded all the same, as the lookups after this
    // need it to be.
    EXPECT_FALSE(scenario.Load(saved)) << "its checksum no longer matches";
    Entity* planet = Find(homeId);
    ASSERT_NE(planet, nullptr);
    // The planet's own id and the repeated one are dropped, and the real asteroids keep their
    // order.
    EXPECT_EQ(TestKit::IdsOf(Resources(planet).ResourceAsteroids()), asteroids);
    EXPECT_EQ(Features(planet).bonuses.Bonuses().Count(), 1);
    // An index out of range becomes -1, meaning no leader, and is not moved to the nearest valid
    // slot. The unknown ruin kind is treated the same way.
    EXPECT_EQ(Lane().playerCultureInfoFromA.leaderIndex, -1);
    EXPECT_EQ(Features(planet).ruin.currRuinType, -1);
    scenario.actions = nullptr;
    // Eight more steps show that the repaired world can still be run; no values are checked after
    // them.
    scenario.RunTicks(400);
}

} // namespace
} // namespace Tarv
