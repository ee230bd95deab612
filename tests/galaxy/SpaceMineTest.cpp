// Space mines and the actions that make entities, one rule at a time, in a
// galaxy: a planet with a mine layer of player 0 (its ability lays sentry
// mines: 3 s to arm, hull 150, following enemies within 20000 of their
// surface and giving them up beyond 30000; 20 mines a player at the planet)
// and an enemy frigate of player 1.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "entitytypes/definitions/SpaceMineDef.h"
#include "entitytypes/spawned/SpaceMine.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/units/FrigateRoles.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/spawned/ICannonShell.h"
#include "facets/spawned/ICannonShellDef.h"
#include "facets/spawned/IEntryVehicle.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/PlanetResourceSetupInfo.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/ISpaceMine.h"
#include "facets/spawned/ISpaceMineDef.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "galaxy/SpaceMineAnswers.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "particles/effects/ExplosionData.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"
#include "galaxy/SpawnActions.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kMineRuleOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
// Written out here and not read from the definitions, so it has to change together with the limit
// in the game's data.
constexpr int32_t kMineLimit = 20;

// A started galaxy for each test. Tests change the definitions in place, so the constructor copies
// the values they touch and the destructor puts them back. A test that changes other shared data,
// such as the explosion name, the race's lists or the frigate roles, restores it in its own body.
class MineRules : public ::testing::Test {
protected:
    MineRules()
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kMineRuleOrigin);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        layer = scenario.PlaceShip(u"FrigateMineLayer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
        enemy = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 4000.0f}, 1);
        scenario.ArmShip(*layer);
        scenario.ArmShip(*enemy);
        scenario.Flush();
        scenario.World().Start();
        // Has to come before the first call of LayAction, which reads ability 0 of this container.
        layer->GetIAbilityContainer()->CreateAbilities(true);
        scenario.Flush();
        savedMine_ = MineDef().spaceMineDefinition;
        savedHull_ = MineDef().maxHullPoints;
        savedCount_ = LayAction().count;
    }

    ~MineRules() override
    {
        // Only the three fields that tests change are written back. This body also runs when an
        // ASSERT ends a test early, and the scenario it reads through is still alive, because
        // members are destroyed after it.
        MineDef().spaceMineDefinition.spawnActivationDelay = savedMine_.spawnActivationDelay;
        MineDef().spaceMineDefinition.targetStartFollowRange = savedMine_.targetStartFollowRange;
        MineDef().spaceMineDefinition.targetMaxFollowRange = savedMine_.targetMaxFollowRange;
        MineDef().maxHullPoints = savedHull_;
        LayAction().count = savedCount_;
    }

    // Gives the live definition, not a copy: a change also reaches mines already placed, as when a
    // shorter delay takes effect at the next ChangeOwner. The cast holds only because the name is
    // that of a space mine.
    SpaceMineDef& MineDef()
    {
        EntityDefName name(u"SpaceMineSentry");
        return static_cast<SpaceMineDef&>(*scenario.Definitions().FindDefinition(name));
    }

    // The layer's ability, as the tests reshape it.
    BuffInstantAction& LayAction()
    {
        // Looked up once, by the constructor, and kept. The destructor still needs it after a test
        // in which the layer was consumed.
        if (!layAction_) {
            const IAbility* ability = layer->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
            // The ability hands out its definition as const, but the tests have to change its
            // count. The definition is itself a BuffInstantAction, so the same object can go
            // straight to Perform.
            layAction_ = &const_cast<IAbilityDefinition&>(*ability->Definition());
        }
        return *layAction_;
    }

    // A mine at the planet, the offset from its centre, given to the player
    // (none for -1).
    Entity* PlaceMine(const Vector3& offset, int32_t owner)
    {
        Entity* mine = scenario.PlaceAt(u"SpaceMineSentry", *planet, offset);
        // Ownership starts the activation delay, and the delay is taken from the definition at
        // this moment. A test that wants other values has to set them before it calls PlaceMine.
        if (owner >= 0)
            mine->GetISpaceMine()->ChangeOwner(owner);
        scenario.Flush();
        return mine;
    }

    // Runs the action as if the layer had used it at level 0, being owner and both spawners at
    // once and with no target set. Returns what the action says it made. Tests that need another
    // owner, level or target fill in a context of their own.
    int32_t Perform(const BuffInstantAction& action)
    {
        BuffInstantActionContext context;
        context.owner = layer;
        context.firstSpawner = layer;
        context.firstSpawnerPlayer = GetEntityPlayer(*layer);
        context.lastSpawner = layer;
        context.level = 0;
        const int32_t made = PerformSpawnAction(action, context);
        // Brings the galaxy's entity lists up to date before the caller counts in them.
        scenario.Flush();
        return made;
    }

    // Counts through the whole galaxy, whereas CountSpaceMinesAt counts for one planet. Mines
    // without an owner match no player.
    int32_t MinesOf(int32_t player)
    {
        int32_t count = 0;
        for (Entity* mine : scenario.World().EntitiesOfType(EntityType::SpaceMine))
            count += GetEntityPlayerIndex(mine) == player ? 1 : 0;
        return count;
    }

    // Sets every level alike, so the result does not depend on the context's level. It fills any
    // table of this type, expiry times and fighter counts included.
    void SetCount(BuffLevelFloatTable& table, float value)
    {
        for (float& level : table.values)
            level = value;
    }

    // Declared before the scenario, so the constants are in force before the galaxy is built and
    // until after it is destroyed.
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    Entity* planet = nullptr;
    Entity* layer = nullptr;
    Entity* enemy = nullptr;

private:
    // Points into the shared definition and owns nothing.
    BuffInstantAction* layAction_ = nullptr;
    ISpaceMineDef savedMine_;
    float savedHull_ = 0.0f;
    BuffLevelFloatTable savedCount_;
};

TEST_F(MineRules, AMineGivenToAPlayerArmsAfterItsDelayAndAgainForANewOwner)
{
    Entity* mine = PlaceMine({3000.0f, 0.0f, 1000.0f}, 0);
    ISpaceMine& facet = *mine->GetISpaceMine();
    // No tick has run since the owner was given, so the full delay is left.
    EXPECT_FLOAT_EQ(facet.remainingActivationDelay, 3.0f);
    EXPECT_FLOAT_EQ(mine->GetIDamage()->hullPoints, mine->GetIDamage()->GetMaxHullPoints());
    EXPECT_GT(mine->GetIDamage()->hullPoints, 0.0f);
    EXPECT_EQ(CountSpaceMinesAt(*GetEntityPlayer(*layer), *planet), 1);
    // Three mine passes of a second each.
    scenario.RunTicks(300);
    // At 100 ticks a second, 300 ticks are 3 s, and each pass takes one second off the delay: 3,
    // 2, 1, 0.
    EXPECT_TRUE(facet.IsActive());
    EXPECT_LE(GetMineActivationTimeLeftOf(*mine), 0.0f);
    // A change of owner starts the full delay again even for a mine that was already active, and
    // moves it from one player's count at the planet to the other's.
    facet.ChangeOwner(1);
    EXPECT_FLOAT_EQ(facet.remainingActivationDelay, 3.0f);
    EXPECT_FALSE(facet.IsActive());
    EXPECT_EQ(GetEntityPlayerIndex(mine), 1);
    EXPECT_EQ(CountSpaceMinesAt(*GetEntityPlayer(*layer), *planet), 0);
    EXPECT_EQ(CountSpaceMinesAt(*GetEntityPlayer(*enemy), *planet), 1);

    // Without a delay it is active at once; without a hull it is destroyed.
    MineDef().spaceMineDefinition.spawnActivationDelay = 0.0f;
    facet.ChangeOwner(0);
    EXPECT_TRUE(facet.IsActive());
    // Set before the mine is placed, because its hull is filled up to this maximum: 0 of 0 points
    // means it is dying from the start.
    MineDef().maxHullPoints = 0.0f;
    Entity* hollow = PlaceMine({3000.0f, 0.0f, 2000.0f}, 0);
    EXPECT_TRUE(hollow->GetIDamage()->IsDying());
}

TEST_F(MineRules, AMineTargetsTheFirstChildInRangeWhateverTheDistances)
{
    Entity* far = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, -4000.0f}, 1);
    scenario.ArmShip(*far);
    Entity* unowned = PlaceMine({3000.0f, 0.0f, 3000.0f}, -1);
    Entity* mine = PlaceMine({3000.0f, 0.0f, 3000.0f}, 0);
    // A mine without an owner has no enemies to look for, although both frigates are near.
    EXPECT_EQ(unowned->GetISpaceMine()->FindTarget(), nullptr);
    // The enemy joined the planet before the far one.
    ASSERT_LT(GetEntityDistance(*mine, *enemy, true), GetEntityDistance(*mine, *far, true));
    EXPECT_EQ(mine->GetISpaceMine()->FindTarget(), enemy);
    ISpaceMineDef& ranges = MineDef().spaceMineDefinition;
    // One unit short of the far frigate, so that only the near one is left in range.
    ranges.targetStartFollowRange = GetEntityDistance(*mine, *far, true) - 1.0f;
    // The mine's movement holds a range limit of its own, which is set here along with the
    // definition's.
    mine->GetIMove()->targetRangeLimit = ranges.targetStartFollowRange;
    EXPECT_EQ(mine->GetISpaceMine()->FindTarget(), enemy);
    // The far one alone, at the limits: in start range, not beyond the
    // maximum.
    const float distance = GetEntityDistance(*mine, *far, true);
    // Puts both limits exactly at the distance to pin the edges: the start range includes its
    // limit, and the maximum is passed only by a greater distance. One unit less, below, and the
    // frigate is beyond it.
    ranges.targetStartFollowRange = distance;
    ranges.targetMaxFollowRange = distance;
    EXPECT_TRUE(mine->GetISpaceMine()->IsWithinStartFollowRange(*far));
    EXPECT_FALSE(mine->GetISpaceMine()->IsBeyondMaxFollowRange(*far));
    ranges.targetMaxFollowRange = distance - 1.0f;
    EXPECT_TRUE(mine->GetISpaceMine()->IsBeyondMaxFollowRange(*far));
    // Movement refuses a target beyond the start range.
    mine->GetIMove()->targetRangeLimit = distance - 1.0f;
    // The definition's start range still equals the distance and would let the far frigate in; it
    // is the movement's own limit that is now one unit short.
    EXPECT_EQ(mine->GetIMove()->CheckCanMoveTo(far, false, false), IMove::kOutOfMineRange);
    EXPECT_FALSE(mine->GetISpaceMine()->CanTarget(far));
    // Its own player's frigate is none of its targets.
    EXPECT_FALSE(mine->GetISpaceMine()->CanTarget(layer));
}

TEST_F(MineRules, LayingStopsAtTheMineLimitOfThePlanet)
{
    // Placed mines count toward the limit just as laid ones do. These 19 leave room for a single
    // one.
    for (int32_t i = 0; i < kMineLimit - 1; ++i)
        PlaceMine({-3000.0f, 0.0f, 100.0f * i}, 0);
    SetCount(LayAction().count, 3.0f);
    // Three are wanted and one fits. The action makes that one instead of refusing the whole
    // order, and only the next use makes none.
    EXPECT_EQ(Perform(LayAction()), 1);
    EXPECT_EQ(MinesOf(0), kMineLimit);
    EXPECT_EQ(Perform(LayAction()), 0);
}

TEST_F(MineRules, ACountFromDamagedDataMakesNoMoreThanThePlayerMayLay)
{
    const struct {
        float count;
        int32_t made;
    } cases[] = {{1e9f, kMineLimit},
                 {std::numeric_limits<float>::infinity(), kMineLimit},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {-2.0f, 0},
                 {2.9f, 2}};
    for (const auto& c : cases) {
        // Each case needs the full room of 20 mines, so those of the case before go first. Removal
        // is only queued here and carried out by the flush, which keeps the list unchanged while
        // the loop walks it.
        for (Entity* mine : scenario.World().EntitiesOfType(EntityType::SpaceMine))
            scenario.World().QueueEntityRemoval(mine);
        scenario.Flush();
        SetCount(LayAction().count, c.count);
        // Counts too large for the limit, infinity among them, end at 20. A negative count or one
        // that is not a number makes none, and 2.9 is cut to 2.
        EXPECT_EQ(Perform(LayAction()), c.made) << c.count;
        EXPECT_EQ(MinesOf(0), c.made) << c.count;
    }
}

TEST_F(MineRules, LaidMinesBelongToTheLayersPlayerAndStartFromItsCentre)
{
    SetCount(LayAction().count, 3.0f);
    ASSERT_EQ(Perform(LayAction()), 3);
    const GalaxyPosition& centre = layer->GetISpatial()->GetBasis().position;
    for (Entity* mine : scenario.World().EntitiesOfType(EntityType::SpaceMine)) {
        EXPECT_EQ(GetEntityPlayerIndex(mine), 0);
        EXPECT_EQ(mine->GetIChild()->GetParent(), planet);
        EXPECT_FLOAT_EQ(mine->GetISpaceMine()->remainingActivationDelay, 3.0f);
        // Not set in this test: the lifetime comes from the ability's own data.
        EXPECT_FLOAT_EQ(mine->GetIDamage()->expiryTime, 600.0f);
        // Exact equality works because no tick has run to move the mines. All three start on the
        // same spot.
        EXPECT_EQ(mine->GetISpatial()->GetBasis().position.GetOffsetTo(centre), Vector3{});
    }
}

TEST_F(MineRules, AFrigateActionMakesTheFlooredCountAndMatchesTheOwnersDamage)
{
    // An action of its own, so the shared definition of the layer's ability stays untouched.
    BuffInstantAction action;
    action.actionType = BuffInstantActionType::CreateFrigate;
    action.entityTypeToCreate = EntityDefName(u"FrigateLancer");
    SetCount(action.count, 1.9f);
    SetCount(action.expiryTime, 30.0f);
    EXPECT_EQ(Perform(action), 1);
    // A reference to the live list, in which the newest frigate comes last. After the second
    // Perform its back is therefore the second frigate made.
    const EntityList& frigates = scenario.World().EntitiesOfType(EntityType::Frigate);
    Entity* made = frigates.Back();
    EXPECT_EQ(GetEntityPlayerIndex(made), 0);
    EXPECT_EQ(made->GetIChild()->GetParent(), planet);
    EXPECT_FLOAT_EQ(made->GetIDamage()->expiryTime, 30.0f);
    EXPECT_FLOAT_EQ(made->GetIDamage()->hullPoints, made->GetIDamage()->GetMaxHullPoints());

    // An owner without hull makes frigates that die at once.
    action.matchOwnerDamageState = true;
    // With matching on, the new frigate takes over its owner's state: the layer has no hull left,
    // so neither has the frigate, which is dying as soon as it is made.
    layer->GetIDamage()->hullPoints = 0.0f;
    EXPECT_EQ(Perform(action), 1);
    EXPECT_TRUE(frigates.Back()->GetIDamage()->IsDying());
}

TEST_F(MineRules, AMineThatDiesWithoutDamageLeavesAtOnceWithoutDebris)
{
    Entity* mine = PlaceMine({3000.0f, 0.0f, 1000.0f}, 0);
    const int32_t debris = scenario.World().EntitiesOfType(EntityType::Debris).Count();
    // The false is what sets this death apart from the plain Destroy of the next test, after which
    // a piece of debris stays.
    mine->GetIDamage()->DestroyBy(nullptr, false);
    scenario.RunTicks(2);
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::SpaceMine).Count(), 0);
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::Debris).Count(), debris);
}

TEST_F(MineRules, AMineKilledByDamageWithoutAnExplosionBreaksUpAtOnce)
{
    Entity* mine = PlaceMine({3000.0f, 0.0f, 1000.0f}, 0);
    const int32_t debris = scenario.World().EntitiesOfType(EntityType::Debris).Count();
    // The mine's definition names no explosion here, so there is no effect to wait for and two
    // ticks are enough to break it up and remove it.
    mine->GetIDamage()->Destroy();
    scenario.RunTicks(2);
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::SpaceMine).Count(), 0);
    // Its one piece of its own.
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::Debris).Count(), debris + 1);
}

TEST_F(MineRules, AStarBaseReplacesItsBuilderOnlyWhereTheRaceBuildsIt)
{
    BuffInstantAction action;
    action.actionType = BuffInstantActionType::CreateStarBase;
    action.entityTypeToCreate = EntityDefName(u"StarBaseOutpost");
    // The race does not list this star base yet. The refusal must also spare the builder, which is
    // checked next.
    EXPECT_EQ(Perform(action), 0);
    EXPECT_FALSE(layer->GetIDamage()->IsDying());
    // Refers to the race's own list, so the name added below is seen by the action at once.
    auto& names = GetPlayerFacet(GetEntityPlayer(*layer))->Race()->entities.starBaseInfo.names;
    names.PushBack(action.entityTypeToCreate);
    EXPECT_EQ(Perform(action), 1);
    // Emptied before the ASSERT below, which could otherwise leave the test with the name still in
    // the race's list.
    names.Clear();
    const EntityList& starBases = scenario.World().EntitiesOfType(EntityType::StarBase);
    ASSERT_EQ(starBases.Count(), 1);
    EXPECT_EQ(GetEntityPlayerIndex(starBases.Front()), 0);
    // The builder is consumed: dead without its death sequence.
    EXPECT_TRUE(layer->GetIDamage()->IsDying());
    EXPECT_FALSE(layer->GetIDamage()->playDeathEffects);
}

TEST_F(MineRules, ASquadTurnsItsFightersOutOfTheHangarIntoMines)
{
    Entity* carrier = scenario.PlaceShip(u"CapitalShipCarrier", *planet, {-3000.0f, 0.0f, 0.0f}, 0);
    scenario.ArmShip(*carrier);
    scenario.Flush();
    EntityDefName squadName(u"SquadInterceptor");
    Entity* squad = carrier->GetISquadOwner()->CreateTemporarySquad(squadName, 60.0f);
    // The squad pass puts it at its carrier's orbit body.
    scenario.RunTicks(60);
    ASSERT_EQ(GetEntityOrbitBody(squad), planet);
    ISquad& members = *squad->GetISquad();
    // At least two, so that the squad still has a member after one was turned into a mine.
    ASSERT_GE(members.fighters.Count(), 2);
    BuffInstantAction action;
    action.actionType = BuffInstantActionType::ConvertSquadMembersToMines;
    action.entityTypeToCreate = EntityDefName(u"SpaceMineSentry");
    SetCount(action.expiryTime, 60.0f);
    BuffInstantActionContext context;
    // Here the squad is the owner, which Perform cannot express since it always acts for the
    // layer.
    context.owner = squad;
    context.firstSpawner = squad;
    context.firstSpawnerPlayer = GetEntityPlayer(*carrier);
    context.level = 0;
    // Docked fighters stay.
    for (Entity* fighter : members.fighters)
        fighter->GetIFighter()->SetDocked(true);
    EXPECT_EQ(PerformSpawnAction(action, context), 0);
    const int32_t count = members.fighters.Count();
    // Kept before the conversion, because the fighter is then no longer in the squad's list and
    // the front would be another one.
    Entity* out = members.fighters.Front();
    out->GetIFighter()->SetDocked(false);
    EXPECT_EQ(PerformSpawnAction(action, context), 1);
    scenario.Flush();
    EXPECT_EQ(MinesOf(0), 1);
    EXPECT_TRUE(out->GetIDamage()->IsDying());
    // The link is cut on both sides: the squad has dropped the fighter, and the fighter names no
    // squad, although it is only dying.
    EXPECT_EQ(members.fighters.Count(), count - 1);
    EXPECT_EQ(GetFighterSquad(out), nullptr);
}

// Squads and illusion fighters come from a hangar only (2.7 illusions make
// two); ships arrive for a level that has its list.
TEST_F(MineRules, HangarsMakeSquadsAndIllusionsAndShipsArriveForListedLevels)
{
    BuffInstantAction squad;
    squad.actionType = BuffInstantActionType::CreateSquad;
    squad.entityTypeToCreate = EntityDefName(u"SquadInterceptor");
    SetCount(squad.expiryTime, 30.0f);
    // The mine layer has no hangar, so nothing is made for it.
    EXPECT_EQ(Perform(squad), 0);
    Entity* carrier = scenario.PlaceShip(u"CapitalShipCarrier", *planet, {-3000.0f, 0.0f, 0.0f}, 0);
    scenario.ArmShip(*carrier);
    scenario.Flush();
    BuffInstantActionContext context;
    context.owner = carrier;
    context.firstSpawner = carrier;
    context.firstSpawnerPlayer = GetEntityPlayer(*carrier);
    context.level = 0;
    EXPECT_EQ(PerformSpawnAction(squad, context), 1);
    scenario.Flush();
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::Squad).Count(), 1);

    // Illusions join the hangar's own squads.
    carrier->GetISquadOwner()->AddSquad(scenario.Create(u"SquadInterceptor"));
    scenario.Flush();
    BuffInstantAction illusions;
    illusions.actionType = BuffInstantActionType::CreateIllusionFighters;
    SetCount(illusions.fighterCount, 2.7f);
    SetCount(illusions.expiryTime, 30.0f);
    // The squads bring fighters of their own, so only the difference can be checked.
    const int32_t fighters = scenario.World().EntitiesOfType(EntityType::Fighter).Count();
    EXPECT_EQ(PerformSpawnAction(illusions, context), 2);
    scenario.Flush();
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::Fighter).Count(), fighters + 2);

    BuffInstantAction arrivals;
    arrivals.actionType = BuffInstantActionType::SpawnShipsAtPlanet;
    arrivals.spawnShips.PushBack(SpawnShipsWithInternalFleetPoints());
    arrivals.spawnShips.PushBack(SpawnShipsWithInternalFleetPoints());
    // The two lists above serve levels 0 and 1. Level 2 lies past the end and is refused without
    // reading a list.
    context.level = 2;
    EXPECT_EQ(PerformSpawnAction(arrivals, context), 0);
    context.level = 1;
    // Nothing was put into the list for level 1, so the result of 1 stands for the arrival and not
    // for a number of ships.
    EXPECT_EQ(PerformSpawnAction(arrivals, context), 1);
}

// A cannon shell flies only at a planet: launched by the first spawner's
// player (here not the owner's), at its starting speed, a child of the
// planet it strikes.
TEST_F(MineRules, ACannonShellIsLaunchedAtATargetPlanetByTheFirstSpawnersPlayer)
{
    BuffInstantAction fire;
    fire.actionType = BuffInstantActionType::CreateCannonShell;
    fire.entityTypeToCreate = EntityDefName(u"CannonShellHeavy");
    BuffInstantActionContext context;
    context.owner = layer;
    // Owner and first spawner belong to different players on purpose: the shell's player index of
    // 1 below can only come from the spawner's side.
    context.firstSpawner = enemy;
    context.firstSpawnerPlayer = GetEntityPlayer(*enemy);
    context.level = 0;
    context.target = enemy;
    // A frigate is no planet, so the shell is not made, although everything else in the context
    // would do.
    EXPECT_EQ(PerformSpawnAction(fire, context), 0);
    context.target = planet;
    EXPECT_EQ(PerformSpawnAction(fire, context), 1);
    scenario.Flush();
    const EntityList& shells = scenario.World().EntitiesOfType(EntityType::CannonShell);
    ASSERT_EQ(shells.Count(), 1);
    Entity* shell = shells.Front();
    const ICannonShell& flight = *shell->GetICannonShell();
    EXPECT_EQ(flight.GetTargetPlanet(), planet);
    // No tick has passed since the launch, so the speed is still exactly the starting one.
    EXPECT_EQ(flight.GetSpeed(), flight.Definition().startingSpeed);
    EXPECT_EQ(GetEntityPlayerIndex(shell), 1);
    EXPECT_EQ(shell->GetIChild()->GetParent(), planet);
}

// The galaxy answers the entry-vehicle part of both actions that carry it:
// 2.7 vehicles make two, each descending toward the target planet; a
// target that is no planet gets none.
TEST_F(MineRules, EntryVehiclesFlyFromTheOwnerToATargetPlanet)
{
    using enum BuffInstantActionType;
    for (const BuffInstantActionType type : {ApplyBuffToTargetWithEntryVehicles, ColonizePlanet}) {
        BuffInstantAction land;
        land.actionType = type;
        land.entityTypeToCreate = EntityDefName(u"EntryVehiclePod");
        SetCount(land.count, 2.7f);
        BuffInstantActionContext context;
        context.owner = layer;
        context.firstSpawner = layer;
        context.firstSpawnerPlayer = GetEntityPlayer(*layer);
        context.level = 0;
        context.target = enemy;
        // Goes through the buff actions' delegate and not through PerformSpawnAction, to test that
        // the galaxy has hooked itself in there for both types.
        EXPECT_EQ(GetBuffActions().PerformDelegatedAction(land, context), 0);
        context.target = planet;
        // Taken anew in each round, since the vehicles of the first type are still flying in the
        // second: 0 grows to 2, then 2 to 4.
        const int32_t before = scenario.World().EntitiesOfType(EntityType::EntryVehicle).Count();
        EXPECT_EQ(GetBuffActions().PerformDelegatedAction(land, context), 2);
        scenario.Flush();
        const EntityList& vehicles = scenario.World().EntitiesOfType(EntityType::EntryVehicle);
        EXPECT_EQ(vehicles.Count(), before + 2);
        for (Entity* vehicle : vehicles) {
            EXPECT_EQ(vehicle->GetIEntryVehicle()->GetTargetPlanet(), planet);
            EXPECT_EQ(vehicle->GetIEntryVehicle()->GetEntryState(), IEntryVehicle::kDescending);
        }
    }
}

// Extractors from the planet's owner, the first spawner: with only metal
// asteroids free, every draw builds a metal extractor; three wanted, two
// asteroids, two built, each owned by the spawner's player.
TEST_F(MineRules, ExtractorsAreBuiltOnThePlanetsFreeAsteroidsOfEitherKind)
{
    // Gives the planet to player 0, whose extractors are to be built on it.
    planet->GetIPlanet()->BeginColonizing(0, 0.0f);
    planet->GetIPlanet()->Colonize(false);
    scenario.Flush();
    PlanetFeatures& features = *planet->GetIPlanet()->GetFeatures();
    PlanetResourceAsteroidSetupInfo two;
    // With equal bounds, the number of asteroids does not depend on a draw.
    two.minCount = 2;
    two.maxCount = 2;
    ASSERT_EQ(features.resources.SpawnResourceAsteroids(u"ResourceAsteroidMetal", two, 0.0f, false, 10), 2);
    scenario.Flush();
    // The race builds its metal extractor for the while of the test.
    Entity* player = GetEntityPlayer(*layer);
    auto& extractors = GetPlayerFacet(player)->Race()->entities.planetModuleInfo.modulesByType[static_cast<int32_t>(
        PlanetModuleRoleType::METALEXTRACTOR)];
    // A copy, not a reference, so that it still holds the old names when they are put back at the
    // end.
    const auto savedNames = extractors.names;
    extractors.AddIfRoom(EntityDefName(u"ModuleMetalRig"));

    BuffInstantAction rigs;
    rigs.actionType = BuffInstantActionType::SpawnResourceExtractors;
    SetCount(rigs.count, 3.0f);
    BuffInstantActionContext context;
    context.owner = layer;
    context.firstSpawner = planet;
    context.firstSpawnerPlayer = player;
    context.level = 0;
    // The owner is the layer here, and extractors are built only when the planet itself owns the
    // action.
    EXPECT_EQ(GetBuffActions().PerformDelegatedAction(rigs, context), 0);
    context.owner = planet;
    // The planet's build status asks for the rig's price (300 credits): a
    // player who cannot pay for it gets none.
    PlayerEconomy& economy = GetPlayerFacet(player)->economy;
    const float credits = economy.GetResource(kResourceCredits, false);
    // Leaves 100 credits, less than the 300 a rig asks for. The same amount is added back
    // afterwards.
    economy.SpendPrice(ResourceChangeContext::LostToPlayerTransfer, Price(credits - 100.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetBuffActions().PerformDelegatedAction(rigs, context), 0);
    economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromDebug, credits - 100.0f);
    // Three are wanted, but each asteroid takes one extractor, so the two asteroids set the count.
    EXPECT_EQ(GetBuffActions().PerformDelegatedAction(rigs, context), 2);
    scenario.Flush();
    for (Entity* asteroid : features.resources.ResourceAsteroids()) {
        const Entity* rig = asteroid->GetIResourceAsteroid()->extractor;
        // An ASSERT, because the rig is read right after it.
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(GetEntityPlayerIndex(rig), 0);
        // Made as buffs make modules: finished at once, for nothing.
        EXPECT_TRUE(rig->GetIBuildOverTime()->IsConstructionFinished());
    }
    // The price has to be affordable but is not taken: two rigs at 300 would have left 600 less.
    EXPECT_EQ(economy.GetResource(kResourceCredits, false), credits);
    extractors.names = savedNames;
}

// A fighter's damage is its squad's; a fighter of no squad records none.
TEST_F(MineRules, AFightersDamageCountsForItsSquad)
{
    Entity* carrier = scenario.PlaceShip(u"CapitalShipCarrier", *planet, {-3000.0f, 0.0f, 0.0f}, 0);
    scenario.ArmShip(*carrier);
    scenario.Flush();
    EntityDefName squadName(u"SquadInterceptor");
    Entity* squad = carrier->GetISquadOwner()->CreateTemporarySquad(squadName, 60.0f);
    scenario.Flush();
    Entity* fighter = squad->GetISquad()->fighters.Front();
    // The first statistic is booked for the entity that was hit, the second for the side that did
    // the damage. With a fighter doing it, that side is the squad.
    AddDamageStatistics(fighter, enemy, 10.0f, StatType::HullDamageTaken, StatType::HullDamageDone);
    EXPECT_FLOAT_EQ(squad->GetIStats()->Get(StatType::HullDamageDone), 10.0f);
    EXPECT_FLOAT_EQ(enemy->GetIStats()->Get(StatType::HullDamageTaken), 10.0f);
    squad->GetISquad()->RemoveFighter(fighter, nullptr);
    // The enemy still records the 5 points and comes to 15, while the squad stays at 10 because
    // the fighter has left it.
    AddDamageStatistics(fighter, enemy, 5.0f, StatType::HullDamageTaken, StatType::HullDamageDone);
    EXPECT_FLOAT_EQ(squad->GetIStats()->Get(StatType::HullDamageDone), 10.0f);
    EXPECT_FLOAT_EQ(enemy->GetIStats()->Get(StatType::HullDamageTaken), 15.0f);
}

// An anti-mine frigate engages where its player last saw enemy mines, its
// switch off or not.
TEST_F(MineRules, AnAntiMineFrigateEngagesWhereItsPlayerSawMines)
{
    EntityDefName name(u"FrigateLancer");
    // The roles sit in the definition and so apply to each frigate of this type. They are copied
    // first and put back below.
    auto& roles = static_cast<FrigateDef&>(*scenario.Definitions().FindDefinition(name)).frigateDefinition.roleTypes;
    const auto savedRoles = roles;
    roles.Clear();
    roles.PushBack(FrigateRoleType::AntiMine);
    IAttacker& attacker = *enemy->GetIAttacker();
    // Off by the player's choice, so the check that auto attack is on further down can succeed
    // only through the mines.
    attacker.autoAttackEnabled = false;
    // A sensor pass every 50 ticks.
    scenario.RunTicks(50);
    EXPECT_FALSE(attacker.IsEngagedWithMines());
    PlaceMine({3000.0f, 0.0f, 1000.0f}, 0);
    // The mine counts only once the player has seen it, which takes another sensor pass.
    scenario.RunTicks(50);
    EXPECT_TRUE(attacker.IsEngagedWithMines());
    EXPECT_TRUE(attacker.IsAutoAttackOn());
    roles = savedRoles;
    // No tick lies between this and the line above, so the role is looked up on each call and not
    // remembered from the last pass.
    EXPECT_FALSE(attacker.IsEngagedWithMines());
}

// With the data's "MineBurst" explosion (2 s, the mesh gone at 0.5 s): a
// mine killed by damage keeps its mesh until the hiding time, then breaks
// up, and leaves the galaxy only when the explosion is over.
TEST_F(MineRules, AMineKilledByDamagePlaysItsExplosionBeforeItLeaves)
{
    // This data is shared and outlives the test, which is why it is emptied again at the end.
    ExplosionData& explosions = GetExplosionData();
    ASSERT_TRUE(explosions.Load());
    // Named before the mine is made and destroyed. The fixture does not save this field, so the
    // test clears it itself.
    MineDef().explosionName = ExplosionEffectDefGroupRef(u"MineBurst");
    auto& mine = static_cast<SpaceMine&>(*PlaceMine({3000.0f, 0.0f, 1000.0f}, 0));
    const EntityList& mines = scenario.World().EntitiesOfType(EntityType::SpaceMine);
    const EntityList& debris = scenario.World().EntitiesOfType(EntityType::Debris);
    const int32_t debrisBefore = debris.Count();
    mine.GetIDamage()->Destroy();
    // 0.4 s: whole and shown.
    scenario.RunTicks(40);
    EXPECT_TRUE(mine.IsMeshShown());
    EXPECT_EQ(debris.Count(), debrisBefore);
    // 0.6 s: hidden and broken up, still in the galaxy.
    scenario.RunTicks(20);
    EXPECT_FALSE(mine.IsMeshShown());
    EXPECT_EQ(debris.Count(), debrisBefore + 1);
    EXPECT_EQ(mines.Count(), 1);
    // 1.9 s: still exploding.
    scenario.RunTicks(130);
    EXPECT_EQ(mines.Count(), 1);
    // 2.1 s: over and gone.
    scenario.RunTicks(20);
    EXPECT_EQ(mines.Count(), 0);
    EXPECT_EQ(debris.Count(), debrisBefore + 1);
    MineDef().explosionName = ExplosionEffectDefGroupRef();
    explosions.groups.Clear();
    // Counted up together with the clearing of the groups, to mark that the data has changed.
    ++explosions.generation;
}

// Saved state is outside data: an explosion index for a mine that names no
// explosion is dropped, and the load still matches the saved checksum.
TEST_F(MineRules, ASavedExplosionIndexWithoutAnExplosionIsDropped)
{
    PlaceMine({3000.0f, 0.0f, 1000.0f}, 0);
    std::string saved = scenario.Save(false);
    const std::string label = "defIndex -1";
    const size_t at = saved.find(label);
    // Needed before the replacement, since replacing at npos would throw.
    ASSERT_NE(at, std::string::npos);
    // The edit works on readable text, so the save above has to use the text encoding. Index 7
    // points at a variant although the mine's definition names no explosion.
    saved.replace(at, label.size(), "defIndex 7");
    ASSERT_TRUE(scenario.Load(saved));
    // Looked up after the load, because the mine to be checked is the one that the load created.
    const EntityList& mines = scenario.World().EntitiesOfType(EntityType::SpaceMine);
    ASSERT_EQ(mines.Count(), 1);
    // The 7 from the edited text is gone, and -1, meaning no variant, stands in its place.
    EXPECT_EQ(static_cast<SpaceMine&>(*mines.Front()).Explosion().variant, -1);
}

TEST(SpawnCounts, AreFlooredAndHeldToTheirCeiling)
{
    EXPECT_EQ(FlooredSpawnCount(1.9f, 10), 1);
    EXPECT_EQ(FlooredSpawnCount(0.99f, 10), 0);
    // A float of 1e30 has no int32_t value, and converting it would be undefined, so the ceiling
    // has to be applied before the conversion. The same goes for a value that is not a number,
    // which counts as 0.
    EXPECT_EQ(FlooredSpawnCount(1e30f, 10), 10);
    EXPECT_EQ(FlooredSpawnCount(-1.0f, 10), 0);
    EXPECT_EQ(FlooredSpawnCount(std::numeric_limits<float>::quiet_NaN(), 10), 0);
}

} // namespace
} // namespace Tarv
