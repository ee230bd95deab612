// What buffs and abilities ask of star bases, and the instant actions on
// debris and lost levels, answered by the galaxy itself: player 0 holds an
// outpost (built by its frigate) and a cruiser at a planet; player 1 a
// cruiser there. The outpost's totals are those of the star-base tests:
// culture mesh level 0.99 once trade's first stage is done, 1.99 with the
// hull's first stage too.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/DebugAbilitySwitches.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IDamage.h"
#include "facets/events/GameEvent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "facets/spawned/IDebris.h"
#include "facets/units/ICapitalShip.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kAnswersStar(0, 0, 0, {30000.0f, 30000.0f, 30000.0f});

// GoogleTest builds a fresh fixture for each TEST_F and runs SetUp first, so a test may spend the
// star base's stages, the cruiser's hull or its levels without disturbing another. Global switches
// lie outside the fixture; tests that flip them hold a ScopedDebugSwitches.
class StarBaseAnswersWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Thresholds rise by 100 a level: index 0 needs 100, index 1 needs 200, index 2 needs 300.
        // The resurrection test reads its expected experience from this progression, so changing
        // the step changes that test too.
        CapitalShipData& data = constants->capitalShip;
        for (int32_t level = 0; level < ICapitalShip::kLevelCount; ++level)
            data.experienceLevels[level].experienceNeededForNextLevel = 100.0f * static_cast<float>(level + 1);
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kAnswersStar);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        // Only SetUp needs the frigate, so it stays a local. It belongs to player 0, which makes
        // the star base player 0's as well.
        Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 0);
        cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {6000.0f, 0.0f, 0.0f}, 0);
        // At x = -6000 against the cruiser's 6000, the enemy stands 12000 away, well outside the
        // 5000 range the debris tests use.
        enemy = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {-6000.0f, 0.0f, 0.0f}, 1);
        scenario.Flush();
        starBase = scenario.BuildStarBase(u"StarBaseOutpost", *builder);
        scenario.Flush();
        scenario.World().Start();
    }

    // Picks an upgrade by its place in the star base's list: the front entry is the hull's, the
    // back entry is trade's. Reordering the outpost's upgrades would make the tests complete the
    // wrong stage.
    IStarBaseUpgrade& Upgrade(bool hull) const
    {
        const EntityList& upgrades = starBase->GetIStarBase()->GetUpgrades();
        return *(hull ? upgrades.Front() : upgrades.Back())->GetIStarBaseUpgrade();
    }
    // Describes an action that the owner casts on its own behalf: it is both first and last
    // spawner, and the player is looked up from it. Level 0 is enough because Table gives each
    // level the same value.
    BuffInstantActionContext Context(Entity* owner) const
    {
        BuffInstantActionContext context;
        context.owner = owner;
        context.firstSpawner = owner;
        context.firstSpawnerPlayer = GetEntityPlayer(*owner);
        context.lastSpawner = owner;
        context.level = 0;
        return context;
    }
    // The cruiser's first ability, made now. Its definition is this
    // scenario's own, free to reshape.
    IAbility& CruiserAbility()
    {
        // The ability is made and flushed before it is fetched by index 0, so this order has to
        // stay.
        cruiser->GetIAbilityContainer()->CreateAbilities(true);
        scenario.Flush();
        return *cruiser->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
    }
    static IAbilityDefinition& DefinitionOf(IAbility& ability)
    {
        // Definition() gives read-only access, so the cast is what lets a test rewrite action
        // type, range or cooldown. The ability reads the same object, so edits made after the
        // ability exists still take effect.
        return const_cast<IAbilityDefinition&>(*ability.Definition());
    }
    // Fills the whole table with one value, so an expected result does not depend on which level
    // the action or ability looks up.
    static BuffLevelFloatTable Table(float value)
    {
        BuffLevelFloatTable table;
        for (float& level : table.values)
            level = value;
        return table;
    }

    // Declared before the scenario because members are built in order and destroyed in reverse:
    // the constants exist before the scenario does and outlive it.
    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    // SetUp fills these pointers; the fixture never deletes what they point to.
    Entity* planet = nullptr;
    Entity* cruiser = nullptr;
    Entity* enemy = nullptr;
    Entity* starBase = nullptr;
};

// --- What abilities ask of star bases ------------------------------------------------------

TEST_F(StarBaseAnswersWorld, TheUpgradeLevelIsTheTotalRoundedDownLessOne)
{
    BuffActionCallback& answers = GetBuffActions();
    const auto level = [&](Entity& owner) {
        return answers.GetStarBaseUpgradeLevel(owner, StarBaseUpgradePropertyType::CultureMeshLevel);
    };
    Upgrade(false).CompleteStage();
    // Floor of 0.99 is 0, less one gives -1. With the hull stage added, 1.99 floors to 1 and the
    // answer becomes 0.
    EXPECT_EQ(level(*starBase), -1) << "0.99 rounds down to 0";
    Upgrade(true).CompleteStage();
    EXPECT_EQ(level(*starBase), 0) << "1.99 rounds down to 1";
    // The same -1 also answers for an entity that is no star base, so a caller cannot tell the two
    // cases apart by this value.
    EXPECT_EQ(level(*cruiser), -1) << "no star base";
    EXPECT_TRUE(answers.IsUnderConstruction(*starBase)) << "a star base is built over time";
    // Until this call the outpost still counts as under construction, although its upgrade stages
    // could already be completed above.
    starBase->GetIBuildOverTime()->CompleteConstructionNow(nullptr);
    EXPECT_FALSE(answers.IsUnderConstruction(*starBase));
    EXPECT_FALSE(answers.IsUnderConstruction(*cruiser));
}

TEST_F(StarBaseAnswersWorld, StarBasesAreCountedPerPlayerAndOrbitBody)
{
    BuffActionCallback& answers = GetBuffActions();
    EXPECT_EQ(answers.GetStarBaseCount(*GetEntityPlayer(*cruiser), *planet), 1);
    EXPECT_EQ(answers.GetStarBaseCount(*GetEntityPlayer(*enemy), *planet), 0);
    // The first argument has to be a player entity. Passing the cruiser yields 0 even though its
    // owner does have a star base here.
    EXPECT_EQ(answers.GetStarBaseCount(*cruiser, *planet), 0) << "no player";

    // PlanetTerran takes one star base a player: the cruiser's place
    // ability that would build one is refused with its message.
    TestKit::RecordedGameEvents posted;
    IAbility& ability = CruiserAbility();
    IAbilityDefinition& definition = DefinitionOf(ability);
    definition.actionType = BuffInstantActionType::CreateStarBase;
    definition.range = Table(500.0f);
    EXPECT_FALSE(ability.CanUseAtPosition(planet, {20000.0f, 0.0f, 0.0f}, true, false, false));
    // An ASSERT rather than an EXPECT, because the next line indexes the first event and must not
    // run on an empty list. The event's type then shows that the star base limit caused the
    // refusal, not some other condition.
    ASSERT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(posted.events[0].type, GameEventType::UseAbilityTooManyStarBases);
}

// --- Debris -------------------------------------------------------------------------------

// Two pieces thrown out of the enemy 12000 from the cruiser and one out of
// the cruiser itself.
TEST_F(StarBaseAnswersWorld, DebrisWithinRangeIsPulledAtTheOwner)
{
    Entity* far = scenario.SpawnDebris(*enemy, *planet, u"DebrisChunk");
    Entity* near = scenario.SpawnDebris(*cruiser, *planet, u"DebrisChunk");
    ASSERT_TRUE(far && near);
    // Taken before the action runs, so the exact comparison at the end shows that a piece out of
    // range keeps its velocity untouched.
    const Vector3 farDrift = far->GetIDebris()->LinearVelocity();
    BuffInstantAction action;
    action.actionType = BuffInstantActionType::AttractDebris;
    action.range = Table(5000.0f);
    action.travelSpeed = 300.0f;
    PerformInstantAction(action, Context(cruiser));
    const Vector3 pull = near->GetIDebris()->LinearVelocity();
    // The pull replaces the piece's own drift instead of adding to it: the result is the unit
    // direction towards the cruiser times the travel speed of 300. No tick runs in between, so the
    // offset is still the one the action saw.
    const Vector3 expected = NormalizedVector3(GetEntityOffset(*near, *cruiser)) * 300.0f;
    EXPECT_NEAR(pull.x, expected.x, 1e-3f);
    EXPECT_NEAR(pull.y, expected.y, 1e-3f);
    EXPECT_NEAR(pull.z, expected.z, 1e-3f);
    EXPECT_EQ(far->GetIDebris()->LinearVelocity(), farDrift) << "beyond the range";
}

TEST_F(StarBaseAnswersWorld, NearbyDebrisMendsTheHullOnceAPiece)
{
    IDamage& damage = *cruiser->GetIDamage();
    damage.hullPoints = damage.GetMaxHullPoints() - 500.0f;
    Entity* first = scenario.SpawnDebris(*cruiser, *planet, u"DebrisChunk");
    Entity* second = scenario.SpawnDebris(*cruiser, *planet, u"DebrisChunk");
    Entity* far = scenario.SpawnDebris(*enemy, *planet, u"DebrisChunk");
    ASSERT_TRUE(first && second && far);
    BuffInstantAction action;
    action.actionType = BuffInstantActionType::ConvertNearbyDebrisToHull;
    action.range = Table(5000.0f);
    action.hull = Table(100.0f);
    PerformInstantAction(action, Context(cruiser));
    // Two pieces in range at 100 each mend 200 of the missing 500, leaving 300. The far piece adds
    // nothing and stays unused.
    EXPECT_FLOAT_EQ(damage.GetHullPoints(), damage.GetMaxHullPoints() - 300.0f);
    EXPECT_TRUE(first->GetIDebris()->IsUsedUp());
    EXPECT_TRUE(second->GetIDebris()->IsUsedUp());
    EXPECT_FALSE(far->GetIDebris()->IsUsedUp());
    // The pieces wait for the debris system; a second use finds none.
    PerformInstantAction(action, Context(cruiser));
    EXPECT_FLOAT_EQ(damage.GetHullPoints(), damage.GetMaxHullPoints() - 300.0f);
    // Up to the maximum only.
    IDamage& enemyHull = *enemy->GetIDamage();
    // The enemy can still draw on the far piece, which the cruiser's two uses left alone. It
    // offers 1000 against 10 missing, so the result shows the cap at maximum hull.
    enemyHull.hullPoints = enemyHull.GetMaxHullPoints() - 10.0f;
    action.hull = Table(1000.0f);
    PerformInstantAction(action, Context(enemy));
    EXPECT_FLOAT_EQ(enemyHull.GetHullPoints(), enemyHull.GetMaxHullPoints());
    // The debris system removes the used pieces at its next visit.
    const int32_t firstId = first->id;
    // The id is copied beforehand because the entity is expected to be gone after these ticks,
    // when the pointer should no longer be followed.
    scenario.RunTicks(60);
    EXPECT_EQ(scenario.World().FindEntityByID(firstId), nullptr);
}

// --- Lost levels ----------------------------------------------------------------------------

TEST_F(StarBaseAnswersWorld, ResurrectionRaisesTheShipOnceToTheLostLevel)
{
    PlayerShipResurrection& records = scenario.PlayerAt(0).shipResurrection;
    // The record is kept by the ship's definition name, so any cruiser of this definition that
    // player 0 owns can claim it.
    records.RecordLostShip(cruiser->definition->name, 3);
    BuffInstantAction action;
    action.actionType = BuffInstantActionType::ResurrectCapitalShip;
    PerformInstantAction(action, Context(cruiser));
    ICapitalShip& levels = *cruiser->GetICapitalShip();
    EXPECT_EQ(levels.GetExperienceLevel(), 3);
    // Level 3 starts at the third threshold, 300.
    EXPECT_FLOAT_EQ(levels.GetExperiencePoints(), 300.0f);
    // Spending a record sets its level to 0 but leaves the entry findable, which is why the lookup
    // can be dereferenced here.
    EXPECT_EQ(records.FindDeadShipLevelInfo(cruiser->definition->name)->level, 0);
    PerformInstantAction(action, Context(cruiser));
    EXPECT_EQ(levels.GetExperienceLevel(), 3) << "done once";

    // A ship above the record keeps its level; the record is spent.
    records.RecordLostShip(cruiser->definition->name, 2);
    // The record says 2 and the ship is at 3, so nothing is raised, yet the use still spends the
    // record.
    PerformInstantAction(action, Context(cruiser));
    EXPECT_EQ(levels.GetExperienceLevel(), 3);
    EXPECT_EQ(records.FindDeadShipLevelInfo(cruiser->definition->name)->level, 0);
}

// --- Debug switches --------------------------------------------------------------------------

// Every switch the test turns on is off again after it.
class ScopedDebugSwitches {
public:
    // Copies both sets of switches by value; the destructor writes the copies back. That also
    // happens when a failed ASSERT leaves the test early, so declare this before the first switch
    // is changed.
    ScopedDebugSwitches() : abilities_(GetDebugAbilitySwitches()), build_(GetDebugBuildSwitches()) {}
    ~ScopedDebugSwitches()
    {
        GetDebugAbilitySwitches() = abilities_;
        GetDebugBuildSwitches() = build_;
    }
    // A copy would write its saved values back a second time when it is destroyed, so copying is
    // ruled out.
    ScopedDebugSwitches(const ScopedDebugSwitches&) = delete;
    ScopedDebugSwitches& operator=(const ScopedDebugSwitches&) = delete;

private:
    DebugAbilitySwitches abilities_;
    DebugBuildSwitches build_;
};

TEST_F(StarBaseAnswersWorld, DebugSwitchesLiftCooldownsCastsAndCosts)
{
    ScopedDebugSwitches restore;
    IAbility& ability = CruiserAbility();
    IAbilityDefinition& definition = DefinitionOf(ability);
    definition.levelSourceType = LevelSourceType::Intrinsic;
    definition.maxNumLevels = 3;
    definition.cooldownTime = Table(10.0f);
    definition.isAutoCastAvailable = true;
    ability.level = 0;
    ability.isAutoCastEnabled = true;

    // "Instant Ability Cooldowns".
    ability.cooldownRecoveryPerc = 0.0f;
    ability.UpdateCooldown(0.5f);
    // Recovery is a fraction of the whole cooldown: 0.5 s of 10 s adds 0.05. With the switch on,
    // the same step goes straight to 1.
    EXPECT_FLOAT_EQ(ability.cooldownRecoveryPerc, 0.05f);
    GetDebugAbilitySwitches().instantAbilityCooldowns = true;
    ability.UpdateCooldown(0.5f);
    EXPECT_EQ(ability.cooldownRecoveryPerc, 1.0f);

    // "Force show simulation values": the unexecuted commands are not
    // counted.
    ability.pendingLevelChanges.PushBack(1);
    ability.pendingAutoCastValues.PushBack(false);
    // Passing true counts commands still waiting: the pending change lifts level 0 to 1, and the
    // pending false hides the enabled auto cast. Once the switch is on, the same calls return the
    // stored 0 and true.
    EXPECT_EQ(ability.GetLevel(true), 1);
    EXPECT_FALSE(ability.IsAutoCastEnabled(true));
    GetDebugAbilitySwitches().forceShowSimulationValues = true;
    EXPECT_EQ(ability.GetLevel(true), 0);
    EXPECT_TRUE(ability.IsAutoCastEnabled(true));

    // "Auto Cast Disabled".
    GetDebugAbilitySwitches().autoCastDisabled = true;
    // Asked without pending commands, the stored value is still true, so the false comes from the
    // switch alone.
    EXPECT_FALSE(ability.IsAutoCastEnabled(false));

    // "Infinite AntiMatter" fills a restoring pool at once.
    IAntiMatterPool& pool = *cruiser->GetIAntiMatterPool();
    pool.SetAntiMatter(0.0f);
    GetDebugAbilitySwitches().infiniteAntiMatter = true;
    pool.Update(0.5f);
    EXPECT_EQ(pool.GetAntiMatter(), pool.GetMaxAntiMatter());
}

TEST_F(StarBaseAnswersWorld, NoSlotRestrictionsLetsASecondStarBaseBeBuilt)
{
    ScopedDebugSwitches restore;
    IAbility& ability = CruiserAbility();
    IAbilityDefinition& definition = DefinitionOf(ability);
    definition.actionType = BuffInstantActionType::CreateStarBase;
    definition.range = Table(500.0f);
    // The refusal is checked first with the switch off. The identical call after it then differs
    // in nothing but the switch, which ties the change of answer to it.
    EXPECT_FALSE(ability.CanUseAtPosition(planet, {20000.0f, 0.0f, 0.0f}, false, false, false));
    GetDebugBuildSwitches().noSlotRestrictions = true;
    EXPECT_TRUE(ability.CanUseAtPosition(planet, {20000.0f, 0.0f, 0.0f}, false, false, false));
}

TEST_F(StarBaseAnswersWorld, InstantBuildTimesCompleteABoughtLevel)
{
    ScopedDebugSwitches restore;
    ICapitalShip& levels = *cruiser->GetICapitalShip();
    EXPECT_EQ(levels.GetLevelPurchaseProgress(), 0.0f) << "nothing bought";
    GetDebugBuildSwitches().instantBuildTimes = true;
    // The switch completes only what is queued: an empty queue keeps reporting 0 instead of a
    // finished purchase.
    EXPECT_EQ(levels.GetLevelPurchaseProgress(), 0.0f) << "nothing bought, nothing to complete";
    // The queue is written directly, bypassing the purchase itself. One queued level reads as
    // fully progressed, and completing it brings the cruiser to level 1.
    levels.queuedPurchasedLevels.value = 1;
    EXPECT_EQ(levels.GetLevelPurchaseProgress(), 1.0f);
    EXPECT_TRUE(levels.CompleteLevelPurchase());
    EXPECT_EQ(levels.GetExperienceLevel(), 1);
}

} // namespace
} // namespace Tarv
