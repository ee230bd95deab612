// Abilities cast by the computer and aimed at places: a cruiser of player
// 0 with its ability reshaped per case, three enemy cruisers (player 1) at
// its planet; mines, star bases and bombing are stood in for by
// FakeBuffActions.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityDefName.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/buffs/IBuffDef.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/TargetFilter.h"
#include "facets/events/GameEvent.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "facets/movement/OrderKind.h"
#include "foundation/GameClock.h"
#include "foundation/Timer.h"
#include "facets/ResourceChangeContext.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/movement/IMove.h"
#include "player/PlayerFacet.h"
#include "support/CombatTesting.h"
#include "support/FakeBuffActions.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace Tarv {
namespace {

using TestKit::FakeBuffActions;
using TestKit::GalaxyScenario;

// The star stands here. The planet is placed relative to the star and the ships relative to the
// planet, so the offsets in the tests below are measured from the planet, not from this point.
const GalaxyPosition kCastWorldOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

// A world small enough to build afresh for each case. The tests reshape the caster's one ability
// in place and set counters on the delegates, so a world shared between cases would carry one
// case's edits into the next.
class AbilityCastWorld {
public:
    // The order matters: ships are placed and flushed before the world starts, and the ability
    // pointer is taken only after CreateAbilities and a second flush. The enemies stand 6000,
    // about 6185 and about 6708 from the caster, so enemies[0] is the nearest and all three lie
    // well inside the default range of 20000.
    AbilityCastWorld()
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kCastWorldOrigin);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        caster = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {3000.0f, 0.0f, 0.0f}, 0);
        for (int32_t i = 0; i < 3; ++i)
            enemies.push_back(scenario.PlaceShip(u"CapitalShipCruiser", *planet, {-3000.0f, 0.0f, 1500.0f * i}, 1));
        scenario.Flush();
        scenario.World().Start();
        scenario.ArmShip(*caster);
        for (Entity* enemy : enemies)
            scenario.ArmShip(*enemy);
        // Slot 0 is read two lines further on, so the abilities have to exist before that.
        caster->GetIAbilityContainer()->CreateAbilities(true);
        scenario.Flush();
        ability = caster->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
        caster->GetIAntiMatterPool()->SetAntiMatter(300.0f);
        // The default aim that the cases then depart from, mostly by one or two fields. The events
        // of the setup are dropped after it, which lets a test compare the whole list of posted
        // events and not just its end.
        AimAtEnemies(BuffInstantActionType::ApplyBuffToTarget, 20000.0f);
        // Only what the tests ask posts.
        posted.events.clear();
    }

    // Casts away the const of the definition the ability itself points to, so an edit is seen by
    // the next query without rebuilding the ability.
    IAbilityDefinition& Definition() { return const_cast<IAbilityDefinition&>(*ability->Definition()); }

    // The ability applies BuffStackNew to enemy capital ships within the
    // range, auto-cast available and on, at any time.
    void AimAtEnemies(BuffInstantActionType type, float range)
    {
        IAbilityDefinition& definition = Definition();
        definition.actionType = type;
        definition.buffType = EntityDefName(u"BuffStackNew");
        // Every level gets the same range, so the result does not depend on the level the ability
        // happens to have.
        for (float& level : definition.range.values)
            level = range;
        // Starting from an empty filter keeps one entry in each list however often this is called.
        // Some tests call it a second time, after the constructor has.
        definition.targetFilter = TargetFilter();
        definition.targetFilter.isLoaded = true;
        definition.targetFilter.ownerships.PushBack(TargetOwnershipType::Enemy);
        definition.targetFilter.objects.PushBack(TargetObjectType::CapitalShip);
        definition.targetFilter.spaces.PushBack(TargetSpaceType::Normal);
        definition.aiUseTime = AIUseTime::Anytime;
        definition.aiUseTargetCondition = AIUseTargetCondition::Any;
        definition.isAutoCastAvailable = true;
        // Off by default yet switched on for this ability: the two differ on purpose, so a test
        // can tell which of them IsAutoCastEnabled went by.
        definition.isAutoCastOnByDefault = false;
        ability->isAutoCastEnabled = true;
    }

    // Fills all levels alike, for the same reason as the range in AimAtEnemies.
    static void SetLevelTable(BuffLevelFloatTable& table, float value)
    {
        for (float& level : table.values)
            level = value;
    }

    // The amounts are what is missing from the maximum, not what is taken from the present points.
    // A second call therefore replaces the first, and 0 restores that pool to full. Nothing is
    // clamped, so an amount above the maximum would leave negative points.
    static void TakeShieldsAndHull(Entity* ship, float shields, float hull)
    {
        IDamage& damage = *ship->GetIDamage();
        damage.shieldPoints = damage.GetMaxShieldPoints() - shields;
        damage.hullPoints = damage.GetMaxHullPoints() - hull;
    }

    // Members are built in this order and destroyed in reverse: the constants are in place before
    // the scenario and outlast it, while the delegates and the event recorder come after it and go
    // first.
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    FakeBuffActions delegates;
    TestKit::RecordedGameEvents posted;
    // The entity pointers are borrowed from the scenario and not deleted here. Code that runs
    // through a save should look entities up by id instead, as RunCastBattle does.
    Entity* planet = nullptr;
    Entity* caster = nullptr;
    std::vector<Entity*> enemies;
    // Carries the credits player 0 held before a theft from a case's prepare step to its check
    // step, which are separate functions with no other place to share it.
    float thiefCredits = 0.0f;
    IAbility* ability = nullptr;
};

// Each case starts from the same world, in which the search finds enemies[0], and changes just
// enough to stop it at one step or steer it elsewhere. Several refusals still name target 0: a
// target had been picked by the time the step refused.
TEST(AbilityCast, TheAutoCastSearchAnswersInTheOrderOfItsSteps)
{
    struct Case {
        const char* title;
        std::function<void(AbilityCastWorld&)> prepare;
        AutoCastResult code;
        // Index into the enemies; -1 for no target.
        int32_t target;
    };
    using enum AutoCastResult;
    const Case cases[] = {
        {"the nearest enemy", [](AbilityCastWorld&) {}, EntityFound, 0},
        {"no target needed",
         [](AbilityCastWorld& w) { w.Definition().actionType = BuffInstantActionType::ApplyBuffToSelf; },
         NoTargetNeeded, -1},
        {"no enemy of the kind",
         [](AbilityCastWorld& w) {
             // The enemies are all capital ships, so a filter that accepts frigates alone matches
             // none of them.
             auto& objects = w.Definition().targetFilter.objects;
             objects.Clear();
             objects.PushBack(TargetObjectType::Frigate);
         },
         OutOfReach, -1},
        {"the owner has not taken enough damage",
         [](AbilityCastWorld& w) { w.Definition().damageTakenThreshold = 0.25f; }, TooLittleDamageTaken, 0},
        {"the damaged enemy, though farther",
         [](AbilityCastWorld& w) {
             // The threshold is 100 and only enemies[2] lacks hull, by 150. It is chosen although
             // it is the farthest at about 6708, so the condition weighs before the distance.
             w.Definition().aiUseTargetCondition = AIUseTargetCondition::HullDamageExceedsAmount;
             w.SetLevelTable(w.Definition().targetHullDamageThreshold, 100.0f);
             w.TakeShieldsAndHull(w.enemies[2], 0.0f, 150.0f);
         },
         EntityFound, 2},
        {"no enemy damaged enough",
         [](AbilityCastWorld& w) {
             // All shields are full, so no enemy is more than 100 down and none passes.
             w.Definition().aiUseTargetCondition = AIUseTargetCondition::ShieldDamageExceedsAmount;
             w.SetLevelTable(w.Definition().targetShieldDamageThreshold, 100.0f);
         },
         NoCandidateMeetsCondition, -1},
        {"every enemy holds the buff",
         [](AbilityCastWorld& w) {
             // All three must hold the buff, or the search would still have a candidate among
             // them.
             for (Entity* enemy : w.enemies) {
                 EntityDefName buff(u"BuffStackNew");
                 enemy->GetIBuffContainer()->ApplyBuff(buff, w.caster, GetEntityPlayer(*w.caster), w.caster, nullptr,
                                                       0, 0.0f, 0.0f);
             }
             w.scenario.Flush();
         },
         TargetHoldsBuff, -1},
        {"not in combat while damaged",
         [](AbilityCastWorld& w) {
             w.Definition().aiUseTime = AIUseTime::NotInCombat;
             // The clock may still stand at 0 in a world that has not ticked. The floor of 0.001
             // keeps the stamp above zero in that case.
             w.caster->GetIDamage()->lastTimeDamaged = std::max(GameTimer::Now(), 0.001f);
         },
         AutoCastResult::NotInCombat, 0},
        {"only in combat, at peace",
         [](AbilityCastWorld& w) { w.Definition().aiUseTime = AIUseTime::OnlyInCombat; }, AutoCastResult::OnlyInCombat,
         0},
        {"only with no order, under one",
         [](AbilityCastWorld& w) {
             w.Definition().aiUseTime = AIUseTime::OnlyWithNoOrder;
             w.caster->GetIOrder()->IssueMoveArbitraryOrder(w.planet, {9000.0f, 0.0f, 0.0f}, IOrder::kReplace);
         },
         AutoCastResult::OnlyWithNoOrder, 0},
        {"an automatic attack is no order here",
         [](AbilityCastWorld& w) {
             // There is an order here, as in the case before, but it is an automatic attack, which
             // this use time lets pass.
             w.Definition().aiUseTime = AIUseTime::OnlyWithNoOrderOrAutoAttack;
             w.caster->GetIOrder()->IssueAutoAttackOrder(w.enemies[0], IOrder::kReplace, true);
         },
         EntityFound, 0},
        {"not moving far enough",
         [](AbilityCastWorld& w) {
             // The caster stands at x 3000, so a move to 4000 covers only 1000 of the 5000 asked
             // for. The next case goes to 9000, which is 6000 away and enough.
             w.Definition().aiUseTime = AIUseTime::OnlyWhenMovingThresholdDistance;
             w.Definition().thresholdDistance = 5000.0f;
             w.caster->GetIMove()->QueueGoToOffset({4000.0f, 0.0f, 0.0f}, w.planet);
         },
         NotMovingThresholdDistance, 0},
        {"moving far enough",
         [](AbilityCastWorld& w) {
             w.Definition().aiUseTime = AIUseTime::OnlyWhenMovingThresholdDistance;
             w.Definition().thresholdDistance = 5000.0f;
             w.caster->GetIMove()->QueueGoToOffset({9000.0f, 0.0f, 0.0f}, w.planet);
         },
         EntityFound, 0},
        {"nobody jumping in", [](AbilityCastWorld& w) {
             w.Definition().aiUseTime = AIUseTime::OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell;
         },
         TooFewHyperspacingTowards, 0},
        {"only when bombing", [](AbilityCastWorld& w) { w.Definition().aiUseTime = AIUseTime::OnlyWhenBombing; },
         AutoCastResult::OnlyWhenBombing, 0},
        {"bombing",
         [](AbilityCastWorld& w) {
             w.Definition().aiUseTime = AIUseTime::OnlyWhenBombing;
             // The delegate answers for the bombing, so naming the planet here is all it takes for
             // the caster to count as bombing.
             w.delegates.bombing = w.planet;
         },
         EntityFound, 0},
        {"only at an enemy planet",
         [](AbilityCastWorld& w) { w.Definition().aiUseTime = AIUseTime::OnlyWhenOrbitingEnemyPlanet; },
         OnlyWhenOrbitingEnemyPlanet, 0},
        {"facing would break off a move",
         [](AbilityCastWorld& w) {
             // The same move as in the case below. Only the need to face the target differs, and
             // that turns a cast that would go ahead into a refusal.
             w.Definition().needsToFaceTarget = true;
             w.caster->GetIOrder()->IssueMoveArbitraryOrder(w.planet, {9000.0f, 0.0f, 0.0f}, IOrder::kReplace);
         },
         DoesNotFitOrder, 0},
        {"a cast in range goes on during a move",
         [](AbilityCastWorld& w) {
             w.caster->GetIOrder()->IssueMoveArbitraryOrder(w.planet, {9000.0f, 0.0f, 0.0f}, IOrder::kReplace);
         },
         EntityFound, 0},
        {"a place with no mine-laying ability",
         [](AbilityCastWorld& w) { w.Definition().actionType = BuffInstantActionType::CreateStarBase; }, Nothing, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Built inside the loop because prepare edits the definition and the entities.
        AbilityCastWorld world;
        c.prepare(world);
        // The planet is neither null nor an enemy, so a search that never wrote its target could
        // not pass the check below by accident.
        Entity* target = world.planet;
        Vector3 offset;
        EXPECT_EQ(world.ability->FindAutoCastTarget(target, offset, false), c.code);
        // On a success, -1 requires a null target. On a refusal, -1 leaves the target unchecked,
        // since only the code matters there.
        if (IsAutoCastSuccess(c.code) || c.target >= 0) {
            EXPECT_EQ(target, c.target >= 0 ? world.enemies[static_cast<size_t>(c.target)] : nullptr);
        }
        // The largest float is what the search leaves in the offset when it has no place to offer.
        EXPECT_EQ(offset.x, 3.4028235e38f) << "no place is found";
    }
}

TEST(AbilityCast, TargetsAroundTheUserAreCountedAndTheirDamageSummed)
{
    struct Case {
        const char* title;
        AIUseTime time;
        // A fraction is dropped before the comparison: with three enemies in range 3.9 asks for
        // three and is met, while 4.0 is not.
        float countThreshold;
        // One entry per enemy, in order. An empty list leaves all shields full, and more than
        // three entries would run past the enemies.
        std::vector<float> missingShields;
        AutoCastResult code;
    };
    using enum AutoCastResult;
    const Case cases[] = {
        {"three in range, three wanted", AIUseTime::OnlyWhenManyTargetsInRange, 3.9f, {}, EnoughTargets},
        {"three in range, four wanted", AIUseTime::OnlyWhenManyTargetsInRange, 4.0f, {}, TooFewTargets},
        // 600 + 600 reaches 1050; 1000 alone does not.
        {"two shields 600 down", AIUseTime::OnlyWhenManyTargetsHaveShieldDamage, 0.0f, {600.0f, 600.0f, 0.0f},
         EnoughTargets},
        {"one shield 1000 down", AIUseTime::OnlyWhenManyTargetsHaveShieldDamage, 0.0f, {1000.0f, 0.0f, 0.0f},
         TooLittleShieldDamage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AbilityCastWorld world;
        // An action on a radius picks no single target, so target has to be null on success as
        // well as on refusal.
        world.AimAtEnemies(BuffInstantActionType::ApplyBuffToTargetsInRadius, 20000.0f);
        world.Definition().aiUseTime = c.time;
        AbilityCastWorld::SetLevelTable(world.Definition().targetCountThreshold, c.countThreshold);
        for (size_t i = 0; i < c.missingShields.size(); ++i)
            AbilityCastWorld::TakeShieldsAndHull(world.enemies[i], c.missingShields[i], 0.0f);
        Entity* target = nullptr;
        Vector3 offset;
        EXPECT_EQ(world.ability->FindAutoCastTarget(target, offset, false), c.code);
        EXPECT_EQ(target, nullptr);
    }
}

// The types of the events posted, in order.
std::vector<GameEventType> PostedTypes(const TestKit::RecordedGameEvents& posted)
{
    std::vector<GameEventType> types;
    // Repeats are kept, so a test that expects one event fails if it is posted twice.
    for (const GameEvent& event : posted.events)
        types.push_back(event.type);
    return types;
}

TEST(AbilityCast, PlacesNeedRoomAFreeSlotAndTheMineLimit)
{
    AbilityCastWorld world;
    IAbility& ability = *world.ability;
    world.Definition().actionType = BuffInstantActionType::CreateSpaceMine;
    // 17000 from the caster, the nearest ship, so room is not what decides wherever this place is
    // refused.
    const Vector3 open{20000.0f, 0.0f, 0.0f};
    EXPECT_TRUE(ability.CanUseAtPosition(world.planet, open, true, false, false));
    EXPECT_EQ(ability.GetCanUseStatus(false, false, false), CanUseAbilityStatus::CanUse);
    // PlanetTerran takes 20 mines a player.
    world.delegates.spaceMines = 20;
    EXPECT_FALSE(ability.CanUseAtPosition(world.planet, open, true, false, false));
    EXPECT_EQ(ability.GetCanUseStatus(false, true, false), CanUseAbilityStatus::MineLimitReached);
    // One event from each of the two refusals above; the two calls that succeeded earlier must
    // have posted none.
    EXPECT_EQ(PostedTypes(world.posted),
              (std::vector<GameEventType>{GameEventType::SpaceMineLimitReached, GameEventType::SpaceMineLimitReached}));
    // Mines and events are put back so that the star base part starts from nothing.
    world.delegates.spaceMines = 0;
    world.posted.events.clear();

    // A star base needs its placement radius clear of the others, and a
    // free slot (one a player).
    world.Definition().actionType = BuffInstantActionType::CreateStarBase;
    AbilityCastWorld::SetLevelTable(world.Definition().range, 500.0f);
    // Between two enemies: 700 from enemies[0] and 800 from enemies[1].
    const Vector3 nextToEnemy{-3000.0f, 0.0f, 700.0f};
    EXPECT_FALSE(ability.CanUseAtPosition(world.planet, nextToEnemy, true, false, false));
    EXPECT_TRUE(ability.CanUseAtPosition(world.planet, open, true, false, false));
    // The same open place was accepted one line earlier, so the refusal that follows can only come
    // from the slot.
    world.delegates.starBases = 1;
    EXPECT_FALSE(ability.CanUseAtPosition(world.planet, open, true, false, false));
    EXPECT_EQ(PostedTypes(world.posted), (std::vector<GameEventType>{GameEventType::UseAbilityNotEnoughRoomForStarBase,
                                                                     GameEventType::UseAbilityTooManyStarBases}));

    // A place ability takes no entity but its own owner in its well.
    world.posted.events.clear();
    EXPECT_TRUE(ability.CanUseOnTarget(world.caster, false, true, false, false));
    EXPECT_FALSE(ability.CanUseOnTarget(world.enemies[0], false, true, false, false));
    EXPECT_EQ(PostedTypes(world.posted),
              (std::vector<GameEventType>{GameEventType::UseAbilityCannotUseAbitraryLocationOnEntity}));
}

// The debug menu's "No Slot Restrictions" lifts the mine limit.
TEST(AbilityCast, NoSlotRestrictionsLiftsTheMineLimit)
{
    AbilityCastWorld world;
    // A copy of all the switches, which are shared by the whole process. The checks in between are
    // EXPECTs, which go on after a failure, so the restoring line at the end is still reached.
    const DebugBuildSwitches saved = GetDebugBuildSwitches();
    world.delegates.spaceMines = 20;
    EXPECT_FALSE(world.ability->IsBelowSpaceMineLimit(world.planet, false));
    GetDebugBuildSwitches().noSlotRestrictions = true;
    // Called with true, and still no event may be posted once the limit is lifted.
    EXPECT_TRUE(world.ability->IsBelowSpaceMineLimit(world.planet, true));
    EXPECT_TRUE(world.posted.events.empty());
    GetDebugBuildSwitches() = saved;
}

TEST(AbilityCast, AShipThatCanMoveReachesTargetsBeyondTheRange)
{
    AbilityCastWorld world;
    world.AimAtEnemies(BuffInstantActionType::ApplyBuffToTarget, 100.0f);
    // Otherwise the ship could cast or set off by itself during the ticks below.
    world.ability->isAutoCastEnabled = false;
    // The sensors' first sweep shows the enemies.
    world.scenario.RunTicks(60);
    world.posted.events.clear();
    Entity* enemy = world.enemies[0];
    // Guards the premise: if the enemy were within 100, the next check would pass without showing
    // anything about movement.
    ASSERT_GT(GetEntityDistance(*world.caster, *enemy, true), 100.0f);
    EXPECT_TRUE(world.ability->CanUseOnTarget(enemy, false, true, false, false)) << "it can go there";
    EXPECT_TRUE(world.posted.events.empty());
    // A ship that cannot move keeps to the range, saying why.
    auto& physics = const_cast<IShipPhysicsDefinition&>(world.caster->GetIShipPhysics()->GetShipPhysicsDefinition());
    // Both accelerations go to zero. The call below is the same as the one that succeeded, so only
    // the loss of movement can change its answer.
    physics.maxAccelerationLinear = 0.0f;
    physics.maxAccelerationStrafe = 0.0f;
    EXPECT_FALSE(world.ability->CanUseOnTarget(enemy, false, true, false, false));
    EXPECT_EQ(PostedTypes(world.posted), (std::vector<GameEventType>{GameEventType::UseAbilityTargetNotInRange}));
}

// Three settings in order of weight: availability overrules everything, then a player under unit
// AI control goes by the definition's default, and only otherwise does the ability's own switch
// count.
TEST(AbilityCast, UnitAIControlCastsWhatCastsByDefault)
{
    AbilityCastWorld world;
    IAbility& ability = *world.ability;
    ASSERT_TRUE(ability.IsAutoCastEnabled(false)) << "switched on by the player";
    world.scenario.PlayerAt(0).ai.isUnitAIControlActive = true;
    EXPECT_FALSE(ability.IsAutoCastEnabled(false)) << "off by default";
    world.Definition().isAutoCastOnByDefault = true;
    EXPECT_TRUE(ability.IsAutoCastEnabled(false));
    world.Definition().isAutoCastAvailable = false;
    EXPECT_FALSE(ability.IsAutoCastEnabled(false));
}

TEST(AbilityCast, AnIdleShipCastsAtTheNearestEnemyByItself)
{
    AbilityCastWorld world;
    world.scenario.RunTicks(200);
    const IBuffContainer& buffs = *world.enemies[0]->GetIBuffContainer();
    // A buff may sit in either list, depending on whether it has been taken over yet, so the two
    // are summed. Exactly 1 also rules out a second cast.
    EXPECT_EQ(buffs.Buffs().Count() + buffs.NewBuffs().Count(), 1);
    EXPECT_LT(world.ability->cooldownRecoveryPerc, 1.0f) << "cast once, cooling down";
    EXPECT_EQ(world.enemies[1]->GetIBuffContainer()->Buffs().Count(), 0);
}

TEST(AbilityCast, APlaceOrderGoesThereAndUsesTheAbility)
{
    AbilityCastWorld world;
    world.Definition().actionType = BuffInstantActionType::CreateSpaceMine;
    world.ability->isAutoCastEnabled = false;
    // With automatic attacks and casts both off, nothing but the order below moves the ship or
    // uses the ability.
    world.caster->GetIAttacker()->autoAttackEnabled = false;
    // 6000 from the caster along z. The range is still 20000, so the place is in range from the
    // start, yet the ship is expected to end within 600 of it.
    const Vector3 place{3000.0f, 0.0f, 6000.0f};
    IOrder& orders = *world.caster->GetIOrder();
    orders.IssueUseTargetAbilityOrder(place, 0, world.planet, true, IOrder::kReplace);
    int32_t ticks = 0;
    // Looks every 10 ticks and gives up at 6000. An order that ends only in the last 10 ticks also
    // counts as never ended, because ticks is then 6000.
    while (ticks < 6000 && orders.GetCurrentOrderKind() != OrderKind::kNone) {
        world.scenario.RunTicks(10);
        ticks += 10;
    }
    ASSERT_LT(ticks, 6000) << "the order never ended";
    const GalaxyPosition there = world.planet->GetISpatial()->GetBasis().position.Offset(place);
    EXPECT_LT(GetEntityDistanceToPosition(*world.caster, there, false), 600.0f);
    EXPECT_EQ(world.delegates.delegated, std::vector<BuffInstantActionType>{BuffInstantActionType::CreateSpaceMine});
    EXPECT_LT(world.ability->cooldownRecoveryPerc, 1.0f) << "used once, cooling down";
}

// --- Instant actions through orders, attackers, economies and motion ---------------

struct UnitActionCase {
    const char* title;
    BuffInstantActionType type;
    // Sets the action's fields and the world; answers the context.
    std::function<BuffInstantActionContext(AbilityCastWorld&, BuffInstantAction&)> prepare;
    // Runs after the action, on the world that prepare set up.
    std::function<void(AbilityCastWorld&)> check;
};

// One spawner fills both the first and the last place, and its player is derived from it. Without
// a spawner the player is null too, instead of being read through a null pointer.
BuffInstantActionContext ActingOn(Entity* owner, Entity* spawner, Entity* target)
{
    BuffInstantActionContext context;
    context.owner = owner;
    context.firstSpawner = spawner;
    context.firstSpawnerPlayer = spawner ? GetEntityPlayer(*spawner) : nullptr;
    context.lastSpawner = spawner;
    context.target = target;
    context.level = 0;
    return context;
}

// The same amount at every level, so the level 0 set by ActingOn does not affect the expected
// numbers.
BuffLevelFloatTable UnitActionTable(float value)
{
    BuffLevelFloatTable table;
    for (float& level : table.values)
        level = value;
    return table;
}

TEST(InstantActionsThroughPlayers, EachTypeChangesWhatItActsOn)
{
    using enum BuffInstantActionType;
    const UnitActionCase cases[] = {
        {"an enemy goes over to the caster's player", ChangePlayerIndexToFirstSpawner,
         [](AbilityCastWorld& w, BuffInstantAction&) { return ActingOn(w.enemies[0], w.caster, nullptr); },
         [](AbilityCastWorld& w) {
             EXPECT_EQ(GetEntityPlayerIndex(w.enemies[0]), 0);
             EXPECT_EQ(w.enemies[0]->GetIOrder()->GetCurrentOrderKind(), OrderKind::kNone);
         }},
        {"an enemy on its way is made to attack the caster", ForceAttackFirstSpawner,
         [](AbilityCastWorld& w, BuffInstantAction&) {
             // The sensors' first sweep shows the caster.
             w.scenario.RunTicks(60);
             // Gives the enemy an order of its own to lose, so the attack found afterwards must
             // have replaced it.
             w.enemies[0]->GetIOrder()->IssueMoveArbitraryOrder(w.planet, {-9000.0f, 0.0f, 0.0f}, IOrder::kReplace);
             return ActingOn(w.enemies[0], w.caster, nullptr);
         },
         [](AbilityCastWorld& w) {
             const IOrder& orders = *w.enemies[0]->GetIOrder();
             // A fatal check, since the segment is dereferenced next. It leaves only this lambda,
             // not the whole test.
             ASSERT_EQ(orders.GetCurrentOrderKind(), OrderKind::kAttackAuto);
             EXPECT_EQ(orders.GetCurrentSegment()->target, w.caster);
         }},
        {"attackers of the caster choose again", ForceAttackersToRepickAttackTarget,
         [](AbilityCastWorld& w, BuffInstantAction&) {
             w.scenario.RunTicks(60);
             // Both the order and the attacker's user target point at the caster, and the check
             // wants both gone.
             w.enemies[1]->GetIOrder()->IssueAttackOrder(w.caster, IOrder::kReplace);
             w.enemies[1]->GetIAttacker()->SetUserTarget(w.caster);
             return ActingOn(w.caster, w.caster, nullptr);
         },
         [](AbilityCastWorld& w) {
             EXPECT_NE(w.enemies[1]->GetIAttacker()->GetCurrentTarget(), w.caster);
             EXPECT_EQ(w.enemies[1]->GetIOrder()->GetCurrentOrderKind(), OrderKind::kNone);
         }},
        {"bounty on the target's player", RetaliateBounty,
         [](AbilityCastWorld& w, BuffInstantAction& a) {
             a.amount = UnitActionTable(300.0f);
             return ActingOn(w.caster, w.caster, w.enemies[0]);
         },
         [](AbilityCastWorld& w) {
             EXPECT_FLOAT_EQ(w.scenario.PlayerAt(0).economy.GetBountyOnPlayer(1, false), 300.0f);
         }},
        {"no bounty between one player's ships", RetaliateBounty,
         [](AbilityCastWorld& w, BuffInstantAction& a) {
             a.amount = UnitActionTable(300.0f);
             // Owner and target both belong to player 1, though the spawner belongs to player 0.
             return ActingOn(w.enemies[1], w.caster, w.enemies[0]);
         },
         [](AbilityCastWorld& w) {
             EXPECT_FLOAT_EQ(w.scenario.PlayerAt(1).economy.GetBountyOnPlayer(1, false), 0.0f);
         }},
        {"50 credits asked, 30 held: 30 move", StealResources,
         [](AbilityCastWorld& w, BuffInstantAction& a) {
             a.amount = UnitActionTable(50.0f);
             a.resourceToSteal = ResourceType::Credits;
             PlayerEconomy& victim = w.scenario.PlayerAt(1).economy;
             // Adds the difference to 30, so the victim holds exactly 30 whatever it started with:
             // from 1000 the change would be -970.
             victim.AddResource(0, ResourceChangeContext::GainedFromDebug, 30.0f - victim.GetResource(0, false));
             w.thiefCredits = w.scenario.PlayerAt(0).economy.GetResource(0, false);
             return ActingOn(w.enemies[0], w.caster, nullptr);
         },
         [](AbilityCastWorld& w) {
             EXPECT_FLOAT_EQ(w.scenario.PlayerAt(1).economy.GetResource(0, false), 0.0f);
             EXPECT_FLOAT_EQ(w.scenario.PlayerAt(0).economy.GetResource(0, false), w.thiefCredits + 30.0f);
         }},
        {"the owner explores", Explore,
         [](AbilityCastWorld& w, BuffInstantAction&) { return ActingOn(w.caster, w.caster, nullptr); },
         [](AbilityCastWorld& w) {
             EXPECT_EQ(w.caster->GetIOrder()->GetCurrentOrderKind(), OrderKind::kExplore);
         }},
        {"100 to the move's end with 250 to teleport", TeleportTowardsMoveTarget,
         [](AbilityCastWorld& w, BuffInstantAction& a) {
             // The move ends 100 away, at x 3100, and the teleport could cover 250. The ship must
             // stop at the end of its move and not overshoot to 3250.
             a.teleportDistance = 250.0f;
             w.caster->GetIMove()->QueueGoToOffset({3100.0f, 0.0f, 0.0f}, w.planet);
             return ActingOn(w.caster, w.caster, nullptr);
         },
         [](AbilityCastWorld& w) {
             const Vector3 offset = GetEntityOffset(*w.planet, *w.caster);
             EXPECT_NEAR(offset.x, 3100.0f, 0.01f);
             EXPECT_NEAR(offset.z, 0.0f, 0.01f);
         }},
        {"to 500 short of the target", TeleportTowardsTarget,
         [](AbilityCastWorld& w, BuffInstantAction& a) {
             // Here the distance is what remains to the target, not how far the ship jumps as in
             // the case before.
             a.teleportDistance = 500.0f;
             return ActingOn(w.caster, w.caster, w.enemies[0]);
         },
         [](AbilityCastWorld& w) {
             EXPECT_NEAR(GetEntityDistance(*w.caster, *w.enemies[0], true), 500.0f, 0.05f);
         }},
    };
    for (const UnitActionCase& c : cases) {
        SCOPED_TRACE(c.title);
        AbilityCastWorld world;
        world.ability->isAutoCastEnabled = false;
        BuffInstantAction action;
        action.actionType = c.type;
        // Has to come before the action: prepare may run ticks, give orders and note the starting
        // credits.
        const BuffInstantActionContext context = c.prepare(world, action);
        PerformInstantAction(action, context);
        c.check(world);
        EXPECT_TRUE(world.delegates.delegated.empty()) << "the facets act themselves: nothing is handed on";
    }
}

// --- A battle of automatic casts ----------------------------------------------------------------

// The cruiser casts its buff (3 s long here) at the enemy it attacks by
// itself whenever the buff has ended and the 2 s cooldown has passed,
// while both sides fight; 50 antimatter a cast of its 300.
constexpr int32_t kCastBattleTicks = 900;
// A third of the way through, so the trace points after it are reached by the reloaded world.
constexpr int32_t kCastBattleSaveTick = 300;

const std::vector<TestKit::TracePoint>& CastBattleTrace()
{
    // Each point pairs a tick with the value recorded there. They come every 100 ticks and stop at
    // 800, although the run lasts 900. A change that alters how the battle goes is expected to
    // show up here.
    static const std::vector<TestKit::TracePoint> pinned = {
        {0, -1799109804},    {100, 726702105},  {200, 1212325878},  {300, 1055136647}, {400, -1188187697},
        {500, -130350234}, {600, 1999097711}, {700, -1090076632}, {800, 1478426102}};
    return pinned;
}

// The trace of the battle, run through the saves given (none: straight
// through); the casts counted.
std::vector<TestKit::TracePoint> RunCastBattle(const std::vector<TestKit::SavePoint>& saves, int32_t& casts)
{
    AbilityCastWorld world;
    AbilityCastWorld::SetLevelTable(world.Definition().cooldownTime, 2.0f);
    EntityDefName buff(u"BuffStackNew");
    // The buff's length is set on the prototype's definition, before the battle starts. This
    // relies on the buff having at least one finish condition, the first being the timed one.
    auto& buffDefinition = const_cast<IBuffDef&>(
        GetEntityDefCallback()->GetPrototypeEntity(buff, -1)->GetIBuff()->Definition());
    AbilityCastWorld::SetLevelTable(buffDefinition.finishConditions[0].time, 3.0f);
    // The caster already has 300 from the constructor; this puts the enemies level with it.
    for (Entity* ship : world.enemies)
        ship->GetIAntiMatterPool()->SetAntiMatter(300.0f);
    // Kept as an id because a reload during the run may leave the old pointer behind; the callback
    // looks the ship up each time.
    const int32_t casterId = world.caster->id;
    casts = 0;
    float lastRecovery = 1.0f;
    // Captures the count and the last recovery by reference, which is sound because the run
    // finishes before this function returns.
    world.scenario.actions = [&](GalaxyScenario& scenario, int32_t) {
        const Entity* caster = scenario.World().FindEntityByID(casterId);
        // A caster that is gone reads as fully recovered, which can never count as a cast.
        const float recovery = caster ? caster->GetIAbilityContainer()->GetAbility(0)->GetIAbility()->cooldownRecoveryPerc
                                      : 1.0f;
        // Recovery climbs towards 1 while cooling down, so a fall means a fresh cast: from 1.0 to
        // 0.1 counts, from 0.1 to 0.2 does not.
        casts += recovery < lastRecovery ? 1 : 0;
        lastRecovery = recovery;
    };
    world.scenario.RunThroughSaves(kCastBattleTicks, saves);
    return world.scenario.Trace();
}

TEST(AbilityCastBattle, ItsTraceIsPinnedAndGoesOnThroughASave)
{
    int32_t casts = 0;
    const std::vector<TestKit::TracePoint> straight = RunCastBattle({}, casts);
    EXPECT_EQ(straight, CastBattleTrace());
    // Three casts at 50 each use 150 of the 300 antimatter, so the supply is not what limits the
    // count.
    EXPECT_EQ(casts, 3) << "cast again whenever the buff has ended";
    // Reloaded in each encoding in turn, in one run.
    EXPECT_EQ(RunCastBattle(TestKit::SavePointsAt({kCastBattleSaveTick}), casts), CastBattleTrace());
}

} // namespace
} // namespace Tarv
