// Buffs and abilities on ships at a planet: a holder (player 0) and three
// spawners (player 1), cruisers with an antimatter pool of 300 restored at
// 1 a second; damage lands on their real damage facets, and the systems not
// built yet are stood in for by FakeBuffActions.
//
// Buffs join their holders at the galaxy's next flush and run in the buff
// pass, every 50 ticks with a step of 0.5 s; the tests that need exact
// steps call the container's run themselves, a tick apart.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/BuffCombatQueries.h"
#include "facets/BuffMotionQueries.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "facets/buffs/BuffFinishCondition.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/buffs/IBuffContainerDef.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/TargetFilter.h"
#include "media/mesh/Mesh.h"
#include "facets/movement/HyperspaceGeometry.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "facets/movement/OrderKind.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "foundation/GameClock.h"
#include "player/PlayerFacet.h"
#include "support/FakeBuffActions.h"
#include "support/GalaxyScenario.h"
#include "support/QueuedDamage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {
namespace {

using TestKit::FakeBuffActions;
using TestKit::GalaxyScenario;
using TestKit::TracePoint;

// Where the star goes, and with it the planet and ships placed from it. The checksums pinned in
// BuffBattleTrace were taken from a world laid out from this position.
const GalaxyPosition kBuffWorldOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

// The shared world of the tests below. Tests put buffs on `holder`, usually from one of
// `spawners`, and either let the galaxy tick or drive a single container through RunOnce. A newly
// applied buff waits in NewBuffs until a flush moves it to Buffs, so nearly every test goes apply,
// flush, then run or read. A removal likewise only marks the buff as pending until the next flush
// takes it out of the list.
class BuffWorld : public ::testing::Test {
protected:
    // Players come first because the ships are given to them by index, and the flush lets the
    // placed entities join the galaxy before it starts. Spawner 0 stands 6000 from the holder
    // along x, the other two a further 1500 and 3000 aside in z. Tests lean on these distances:
    // out of an ability range of 1000, inside a buff range of 8000.
    void SetUp() override
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kBuffWorldOrigin);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        holder = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {3000.0f, 0.0f, 0.0f}, 0);
        // The order of placement matters. The radius and chain actions gather the spawners in
        // child order, and the saved-state tests count ids upwards from the holder's, past these
        // three ships.
        for (int32_t i = 0; i < 3; ++i)
            spawners.push_back(
                scenario.PlaceShip(u"CapitalShipCruiser", *planet, {-3000.0f, 0.0f, 1500.0f * i}, 1));
        scenario.Flush();
        scenario.World().Start();
    }

    static IBuffContainer& Buffs(Entity* entity) { return *entity->GetIBuffContainer(); }
    static IAntiMatterPool& Pool(Entity* entity) { return *entity->GetIAntiMatterPool(); }

    // Passes the spawner twice, as the buff's first and as its last spawner, with no target. The
    // buff lands in NewBuffs, or is refused by its stacking rule, and does nothing before the next
    // flush. `delay` puts off its start, in seconds.
    void Apply(Entity* on, std::u16string_view name, Entity* spawner, int32_t level, float delay = 0.0f)
    {
        EntityDefName definition(name);
        Buffs(on).ApplyBuff(definition, spawner, GetEntityPlayer(*spawner), spawner, nullptr, level, 0.0f, delay);
    }

    // The buffs of the holder as (spawner number, level), in list order.
    std::vector<std::pair<int32_t, int32_t>> Held() const
    {
        // Reads the merged list alone; a buff still in NewBuffs is not seen, so callers flush
        // first.
        std::vector<std::pair<int32_t, int32_t>> held;
        for (Entity* entity : Buffs(holder).Buffs()) {
            const IBuff& buff = *entity->GetIBuff();
            // Stays -1 when the first spawner is none of the three, for example the holder itself
            // or a spawner that has left, so such a buff cannot pass for spawner 0's.
            int32_t number = -1;
            for (size_t i = 0; i < spawners.size(); ++i)
                number = spawners[i] == buff.firstSpawner ? static_cast<int32_t>(i) : number;
            held.emplace_back(number, buff.level);
        }
        return held;
    }

    // One run of the holder's buffs, then the next frame.
    void RunOnce(Entity* entity, float seconds = 0.5f)
    {
        // `seconds` is only the step handed to the buffs; the clock moves by the one tick of
        // EndTick. That tick is needed because a periodic action runs at most once per frame. The
        // rest of the galaxy does not run, so no antimatter recovers in between and the tests can
        // compare exact amounts.
        Buffs(entity).Update(seconds);
        scenario.Clock().EndTick();
    }

    // Forgets the damage queued so far on the holder and the spawners.
    void MarkQueuedDamage() { damage.Mark({holder, spawners[0], spawners[1], spawners[2]}); }

    // Declared before the two helpers below, so it is destroyed after them.
    GalaxyScenario scenario;
    FakeBuffActions delegates;
    TestKit::QueuedDamageLog damage;
    // The galaxy holds these entities; the pointers only name them. Tests that load a save look
    // their entities up again by id instead of reading these.
    Entity* planet = nullptr;
    Entity* holder = nullptr;
    std::vector<Entity*> spawners;
};

// --- Stacking -------------------------------------------------------------------

struct BuffApplication {
    // An index into the fixture's `spawners`, not an entity id.
    int32_t spawner;
    int32_t level;
};

// One run of applications on the emptied holder and what must be left. `held` is compared as a
// whole with Held(), so the order of the buffs in the list counts as well as which ones are there.
struct StackingCase {
    const char* title;
    std::u16string_view buff;
    // Merged into the holder after each applied, or only at the end.
    bool flushEach;
    std::vector<BuffApplication> applied;
    std::vector<std::pair<int32_t, int32_t>> held;
};

// The cases share one holder, cleared before each. In the first, spawners 0 and 1 fill the limit
// of 2, spawner 2's level 1 pushes out spawner 0's, and its level 0 then changes nothing, leaving
// 1 and 2. In the third, spawner 0's level 1 takes the place of its own level 0, though only one
// of five places is used.
TEST_F(BuffWorld, StackingReplacesOrRefusesByTheReapplyRule)
{
    const StackingCase cases[] = {
        // Limit 2, newer preferred: the older of two level-1 buffs goes for a
        // level-1 one; a level-0 one is refused.
        {"newer preferred", u"BuffStackNew", true, {{0, 1}, {1, 1}, {2, 1}, {2, 0}}, {{1, 1}, {2, 1}}},
        // Older preferred: only a higher level gets in, replacing the newer
        // of the two.
        {"older preferred", u"BuffStackOld", true, {{0, 1}, {1, 1}, {2, 1}, {2, 2}}, {{0, 1}, {2, 2}}},
        // Limit 5 without first-spawner stacking: a spawner's own buff is
        // replaced below the limit; another spawner's is added.
        {"own replaced", u"BuffStackOwn", true, {{0, 0}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}}},
        // Buffs not merged yet count.
        {"pending counted", u"BuffStackNew", false, {{0, 1}, {1, 1}, {2, 1}}, {{1, 1}, {2, 1}}},
    };
    for (const StackingCase& test : cases) {
        SCOPED_TRACE(test.title);
        // The buffs leave the list at the flush, not at this call; the assertion after it makes
        // sure a case does not start with what the last one left.
        Buffs(holder).RemoveAllBuffs(false);
        scenario.Flush();
        ASSERT_TRUE(Buffs(holder).Buffs().IsEmpty());
        for (const BuffApplication& step : test.applied) {
            Apply(holder, test.buff, spawners[static_cast<size_t>(step.spawner)], step.level);
            // In the case that skips this, the third application finds its two rivals still in
            // NewBuffs. The limit of 2 must drop spawner 0's there too, or the final flush would
            // merge three buffs.
            if (test.flushEach)
                scenario.Flush();
        }
        scenario.Flush();
        EXPECT_EQ(Held(), test.held);
    }
    // The debug page's lines of the last case.
    DebugTextRender::StringList lines;
    // Reads what the last case left on the holder, so a case added after it changes what these
    // lines must say. The first line is the count, then comes one line for each buff.
    Buffs(holder).PrintDebugText(lines);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[0].text.View(), u"numBuffs:2");
    // The front of the list is the buff spawner 1 applied second, since spawner 0's was replaced.
    // Its line gives the buff's own id and then the id of its first spawner.
    const Entity* second = Buffs(holder).Buffs().Front();
    EXPECT_EQ(std::u16string(lines[1].text.View()),
              u"BuffStackNew(1)[ID:" + TestKit::Wide(std::to_string(second->id)) + u" FSID:" +
                  TestKit::Wide(std::to_string(spawners[1]->id)) + u"]");
}

// --- Timing -------------------------------------------------------------------------

TEST_F(BuffWorld, ADelayedBuffGivesNothingUntilItStartsAndEndsAfterItsTime)
{
    // Armour +0.5 and shields -0.5 at level 0, abilities disabled, 3 s long,
    // starting 2 s after it is applied at 0 s.
    Apply(holder, u"BuffShielded", spawners[0], 0, 2.0f);
    // The flush puts the delayed buff in the list at once; only its effect waits. The 150 ticks
    // after it are 1.5 s, half a second short of the start.
    scenario.Flush();
    IBuffContainer& buffs = Buffs(holder);
    const IBuff& buff = *buffs.Buffs().Front()->GetIBuff();
    scenario.RunTicks(150);
    // Asked of the buff itself and of the container's sums, since either could let through the
    // modifiers of a buff that has not started.
    EXPECT_EQ(buff.GetEntityModifierValue(BuffEntityModifierType::ArmorAsDamageTarget), 0.0f);
    EXPECT_FALSE(buff.HasBoolModifier(BuffEntityBoolModifierType::DisableAbilities));
    EXPECT_EQ(buffs.GetModifierSum(BuffEntityModifierType::ArmorAsDamageTarget), 0.0f);
    EXPECT_FALSE(buffs.AreAbilitiesDisabled());

    // Makes 251 ticks, or 2.51 s. The delay ran out at 2 s, and with a buff pass every 50 ticks at
    // least one pass has come since to start the buff.
    scenario.RunTicks(101);
    EXPECT_TRUE(buff.started);
    EXPECT_EQ(buffs.GetFloatModifier(BuffEntityModifierType::ArmorAsDamageTarget).positive, 0.5f);
    // Raising and lowering modifiers are summed apart. A lowering sum divides instead of being
    // subtracted: -0.5 gives a multiplier of 0.667 here, not 0.5.
    EXPECT_EQ(buffs.GetFloatModifier(BuffEntityModifierType::MaxShieldPoints).negative, -0.5f);
    // 1 / (1 + 0.5).
    EXPECT_FLOAT_EQ(buffs.GetModifierMultiplier(BuffEntityModifierType::MaxShieldPoints), 1.0f / 1.5f);
    EXPECT_TRUE(buffs.AreAbilitiesDisabled());

    // 3 s after the start it is over, and its modifiers go with it.
    scenario.RunTicks(350);
    EXPECT_TRUE(buffs.Buffs().IsEmpty());
    EXPECT_EQ(buffs.GetModifierSum(BuffEntityModifierType::ArmorAsDamageTarget), 0.0f);
    EXPECT_FALSE(buffs.AreAbilitiesDisabled());
}

TEST_F(BuffWorld, AFinitePeriodicActionRunsOncePerFrameForItsCount)
{
    // RestoreAntiMatter 10, three times, no interval; the buff ends when they
    // are done.
    Apply(holder, u"BuffRecharge", spawners[0], 0);
    scenario.Flush();
    Entity* buff = Buffs(holder).Buffs().Front();
    // Update is called directly because RunOnce would end the tick. Both calls fall in the same
    // frame, so the pool must go from 0 to 10 and not to 20.
    Buffs(holder).Update(0.5f);
    Buffs(holder).Update(0.5f);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 10.0f) << "two runs in one frame run once";
    scenario.Clock().EndTick();
    RunOnce(holder);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 20.0f);
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(buff));
    RunOnce(holder);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 30.0f);
    // The third action brings the count to its limit and marks the buff for removal within the
    // same run. The entity can still be read here because no flush has taken it away.
    EXPECT_EQ(buff->GetIBuff()->periodicActionCount[0], 3);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(buff));
}

// The delay is measured on the game clock from the buff's start, not by adding up the steps given
// to Update. The steps before the action amount to too little: the starting run counts as 0 s and
// the next is 0.5 s, yet the action runs once the clock has moved a second.
TEST_F(BuffWorld, AnOnDelayActionWaitsForItsDelayAndEndsTheBuffOnce)
{
    // RemoveAntiMatter 20 one second after the start.
    Pool(holder).SetAntiMatter(100.0f);
    Apply(holder, u"BuffOnDelay", spawners[0], 0);
    scenario.Flush();
    Entity* buff = Buffs(holder).Buffs().Front();
    RunOnce(holder);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 100.0f);
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(buff));
    // Moves the clock by hand, without ticking the galaxy, so the pool does not recover meanwhile
    // and must read exactly 100 - 20 = 80 afterwards.
    scenario.Clock().seconds += 1.0;
    RunOnce(holder);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 80.0f);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(buff));
    // The finished buff is still in the list, as nothing has flushed. A further run must not
    // perform its action again, which would leave 60.
    RunOnce(holder);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 80.0f);
}

// --- Over time ----------------------------------------------------------------------------

TEST_F(BuffWorld, DrainingMoreAntimatterThanHeldDealsItsShareOfTheDamage)
{
    // Drain 8 and damage 100 a second: 4 wanted and 50 damage a half second.
    Pool(holder).SetAntiMatter(3.0f);
    Apply(holder, u"BuffDrain", spawners[0], 0);
    scenario.Flush();
    RunOnce(holder);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 3.0f) << "the starting run is 0 s long";
    // Leaves out whatever the starting run queued. That run drains nothing but can still queue a
    // hit of 0, as the first drain in the pinned battle shows, and the check below counts exactly
    // one hit.
    MarkQueuedDamage();
    RunOnce(holder);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 0.0f);
    const std::vector<TestKit::QueuedHit> hits = damage.Hits();
    ASSERT_EQ(hits.size(), 1u);
    const TestKit::QueuedHit& hit = hits[0];
    EXPECT_EQ(hit.victim, holder->id);
    EXPECT_EQ(hit.attacker, spawners[0]->id);
    EXPECT_EQ(hit.affect, DamageAffectType::AFFECTS_ONLY_HULL);
    EXPECT_EQ(hit.type, DamageType::ENERGY);
    // The damage follows the share of the drain that was really paid: 3 of the 4 wanted were held,
    // so 3/4 of 50 is 37.5. With 4 or more in the pool it would be the full 50.
    EXPECT_FLOAT_EQ(hit.amount, 37.5f);
}

// --- Abilities and antimatter --------------------------------------------------------------

class AbilityWorld : public BuffWorld {
protected:
    // The base comes first because it places the holder. The abilities are created as entities of
    // their own, and the flush lets them join the galaxy before slot 0 is read.
    void SetUp() override
    {
        BuffWorld::SetUp();
        holder->GetIAbilityContainer()->CreateAbilities(true);
        scenario.Flush();
        ability = holder->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
    }

    // The holder's ability in slot 0. It belongs to its entity in the galaxy and is valid only as
    // long as that entity is.
    IAbility* ability = nullptr;
};

TEST_F(AbilityWorld, TheLevelIsCappedByTheLevelCountAndAtTwo)
{
    EXPECT_EQ(holder->GetIAbilityContainer()->FindAbilityIndex(EntityDefName(u"AbilityShield")), 0);
    EXPECT_EQ(ability->owner, holder);
    EXPECT_EQ(ability->GetLevel(false), 0) << "an intrinsic ability starts at 0";
    ability->level = 4;
    EXPECT_EQ(ability->GetLevel(false), 2);
    ability->pendingLevelChanges.PushBack(-3);
    // Pending changes are added to the raw level before the cap: 4 - 3 = 1. Capping first would
    // give 2 - 3, below zero. With `false` the pending changes are left out.
    EXPECT_EQ(ability->GetLevel(true), 1);
}

TEST_F(AbilityWorld, TheCanUseStatusComesOutInItsOrder)
{
    using enum CanUseAbilityStatus;
    // Sets up four obstacles at once: no level, a disabling buff, a cooldown just short of done
    // and too little antimatter. The test then lifts them one at a time, so each answer shows
    // which obstacle is reported ahead of those that remain.
    ability->level = -1;
    ability->cooldownRecoveryPerc = 0.999f;
    Apply(holder, u"BuffShielded", spawners[0], 0);
    scenario.Flush();
    RunOnce(holder);
    // Disabled by the buff, cooling down and without antimatter: the level
    // is asked first, then the buffs, the cooldown and the antimatter.
    EXPECT_EQ(ability->GetCanUseStatus(false, false, false), InvalidLevel);
    ability->level = 0;
    EXPECT_EQ(ability->GetCanUseStatus(false, false, false), DisabledByBuffs);
    Buffs(holder).RemoveAllBuffs(false);
    scenario.Flush();
    EXPECT_EQ(ability->GetCanUseStatus(false, false, false), CooldownNotExpired);
    // The first argument skips the cooldown as well as the antimatter: recovery is still at 0.999
    // here, and the call just above, without it, was refused for that.
    EXPECT_EQ(ability->GetCanUseStatus(true, false, false), CanUse) << "costs ignored";
    ability->cooldownRecoveryPerc = 1.0f;
    // The cost at level 0 is 50, so 49 is one short. The recovery is set to 1 first, since an
    // unfinished cooldown would be reported instead.
    Pool(holder).SetAntiMatter(49.0f);
    EXPECT_EQ(ability->GetCanUseStatus(false, false, false), NotEnoughAntiMatter);
    Pool(holder).SetAntiMatter(50.0f);
    EXPECT_EQ(ability->GetCanUseStatus(false, false, false), CanUse) << "a cost equal to the antimatter";
}

TEST_F(AbilityWorld, UseAppliesItsBuffPaysAndCoolsDown)
{
    Pool(holder).SetAntiMatter(120.0f);
    ability->Use();
    // 120 less the cost of 50. Recovery drops to 0 in the same call and then climbs back to 1,
    // which means ready; it measures what has been recovered, not what is left to wait.
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 70.0f);
    EXPECT_EQ(ability->cooldownRecoveryPerc, 0.0f);
    ASSERT_EQ(Buffs(holder).NewBuffs().Count(), 1);
    scenario.Flush();
    EXPECT_EQ(Buffs(holder).Buffs().Front()->GetIBuff()->firstSpawner, holder);
    // 10 s of cooldown at level 0: a twentieth per half second.
    ability->Update(0.5f);
    EXPECT_FLOAT_EQ(ability->cooldownRecoveryPerc, 0.05f);
}

// The ability and the buff both keep plain pointers to spawner 2. They must be nulled by the flush
// that removes it, or they would point at an entity that is gone.
TEST_F(AbilityWorld, AnAbilityForgetsATargetThatLeaves)
{
    ability->target = spawners[2];
    Apply(spawners[0], u"BuffDrain", spawners[2], 0);
    scenario.Flush();
    scenario.World().QueueEntityRemoval(spawners[2]);
    scenario.Flush();
    EXPECT_EQ(ability->target, nullptr);
    // The buff itself stays on its holder when its first spawner leaves; only the pointer is
    // cleared. Code that reads firstSpawner therefore has to expect null.
    EXPECT_EQ(Buffs(spawners[0]).Buffs().Front()->GetIBuff()->firstSpawner, nullptr);
}

// --- Abilities used through orders ---------------------------------------------------

// The holder's ability turned into a ranged buff on an enemy capital ship.
class AbilityOrderWorld : public AbilityWorld {
protected:
    // Changes the definition that the holder's ability reads, so it has to run after the base has
    // fetched the ability. The range of 1000 is far below the 6000 to spawner 0, which makes the
    // ship move before it can act, and the filter takes enemy capital ships in normal space, which
    // the spawners are to the holder's player.
    void SetUp() override
    {
        AbilityWorld::SetUp();
        auto& definition = const_cast<IAbilityDefinition&>(*ability->Definition());
        definition.actionType = BuffInstantActionType::ApplyBuffToTarget;
        definition.buffType = EntityDefName(u"BuffStackNew");
        // Written to each level, so the range does not depend on the level the ability is at.
        for (float& level : definition.range.values)
            level = 1000.0f;
        definition.targetFilter = TargetFilter();
        definition.targetFilter.ownerships.PushBack(TargetOwnershipType::Enemy);
        definition.targetFilter.objects.PushBack(TargetObjectType::CapitalShip);
        definition.targetFilter.spaces.PushBack(TargetSpaceType::Normal);
        Pool(holder).SetAntiMatter(120.0f);
    }

    static int32_t AbilityOrderBuffCount(Entity* entity)
    {
        // Counts waiting buffs too, because a run may stop before the flush that merges what the
        // ability has just applied.
        return Buffs(entity).Buffs().Count() + Buffs(entity).NewBuffs().Count();
    }

    IOrder& Orders() { return *holder->GetIOrder(); }

    // Runs until the holder's orders are done, at most `limit` ticks; the
    // ticks it took.
    int32_t RunUntilIdle(int32_t limit)
    {
        // The order is looked at before each block of 10 ticks, so the result is a multiple of 10,
        // and 0 if there was nothing to wait for. A result equal to `limit` or above means the
        // limit may have ended the wait, so callers check for less.
        int32_t ticks = 0;
        while (ticks < limit && Orders().GetCurrentOrderKind() != OrderKind::kNone) {
            scenario.RunTicks(10);
            ticks += 10;
        }
        return ticks;
    }
};

// Follows one order from issue to end: it must not act from afar, must bring the ship within 1000,
// apply the buff once, pay and start the cooldown, and then leave the ship without an order.
TEST_F(AbilityOrderWorld, AShipOutOfRangeClosesInUsesItsAbilityAndTheOrderEnds)
{
    Entity* enemy = spawners[0];
    ASSERT_GT(GetEntityDistance(*holder, *enemy, true), 1000.0f);
    // A twin pool that only recovers, to read the cost against.
    Pool(spawners[1]).SetAntiMatter(120.0f);
    Orders().IssueUseTargetAbilityOrder(Vector3(), 0, enemy, true, IOrder::kReplace);
    ASSERT_EQ(Orders().GetCurrentOrderKind(), OrderKind::kUseTargetAbility);
    EXPECT_EQ(AbilityOrderBuffCount(enemy), 0);
    const int32_t ticks = RunUntilIdle(6000);
    ASSERT_LT(ticks, 6000) << "the order never ended";
    EXPECT_GT(ticks, 10) << "the ship had to close in first";
    EXPECT_LE(GetEntityDistance(*holder, *enemy, true), 1000.0f);
    EXPECT_EQ(AbilityOrderBuffCount(enemy), 1) << "the buff lands on the target";
    EXPECT_EQ(ability->target, enemy);
    // The holder's pool recovers while the ship flies, so its final amount depends on how long
    // that takes. Spawner 1 started at the same 120 and recovers at the same rate, so the
    // difference between the two is the cost alone.
    EXPECT_FLOAT_EQ(Pool(holder).GetAntiMatter(), Pool(spawners[1]).GetAntiMatter() - 50.0f)
        << "the cost of 50 is spent";
    EXPECT_LT(ability->cooldownRecoveryPerc, 1.0f) << "the cooldown runs";
}

// An order that cannot be carried out must end without moving on to use the ability, whether the
// ability is not ready or the slot holds none.
TEST_F(AbilityOrderWorld, AnOrderForAnAbilityThatCannotBeUsedEndsAtOnce)
{
    struct Case {
        const char* title;
        std::function<void()> prepare;
        int32_t slot;
    };
    // The first two cases stay unusable throughout the wait of at most 200 ticks. In 2 s a
    // cooldown of 10 s recovers 0.2, from 0.5 to 0.7, and a pool gaining 1 a second reaches about
    // 2 of the 50 needed.
    const Case cases[] = {
        {"cooling down", [this] { ability->cooldownRecoveryPerc = 0.5f; }, 0},
        {"no antimatter", [this] { Pool(holder).SetAntiMatter(0.0f); }, 0},
        {"an empty slot", [] {}, 1},
        {"no such ability", [] {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Both values are put back before `prepare`, which then spoils one of them. The other way
        // round the reset would undo the case.
        ability->cooldownRecoveryPerc = 1.0f;
        Pool(holder).SetAntiMatter(120.0f);
        c.prepare();
        const float antimatter = Pool(holder).GetAntiMatter();
        Orders().IssueUseTargetAbilityOrder(Vector3(), c.slot, spawners[0], true, IOrder::kReplace);
        EXPECT_LE(RunUntilIdle(200), 100);
        // Not an equality, because the pool goes on recovering while the ticks run.
        EXPECT_GE(Pool(holder).GetAntiMatter(), antimatter) << "nothing spent";
        EXPECT_EQ(AbilityOrderBuffCount(spawners[0]), 0);
    }
}

TEST_F(AbilityWorld, ResearchScalesTheAntimatterPool)
{
    EXPECT_EQ(Pool(holder).GetMaxAntiMatter(), 300.0f);
    scenario.PlayerAt(0).research.SetCurrentTotal(ResearchFloatModifier::AntimatterCapacityAdjustment, -0.5f);
    // A negative adjustment divides, as with the buffs' multipliers: 300 / (1 + 0.5) = 200, where
    // subtracting half would give 150.
    EXPECT_EQ(Pool(holder).GetMaxAntiMatter(), 200.0f);
    Pool(holder).SetAntiMatter(190.0f);
    // 190 + 50 = 240 is cut to the adjusted maximum of 200, not to the unadjusted 300. Spending
    // more than is held stops at 0 in the same way.
    Pool(holder).AddAntiMatter(50.0f);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 200.0f);
    Pool(holder).SpendAntiMatter(500.0f);
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 0.0f);
}


// --- Owner events ---------------------------------------------------------------------------------

TEST_F(BuffWorld, OwnerEventsReachEveryBuff)
{
    // The shield is interruptable; one starts now, one in 5 s.
    Apply(holder, u"BuffShielded", spawners[0], 0);
    // Even the buff that has not started must record the owner's events. Only an interruption
    // depends on whether a buff has started.
    Apply(holder, u"BuffShielded", spawners[1], 0, 5.0f);
    Apply(holder, u"BuffSpreader", spawners[0], 0);
    scenario.Flush();
    IBuffContainer& buffs = Buffs(holder);
    // Taken in list order, which is the order of application. The three stay readable through the
    // interruption and the death below, since the only flush after this comes at the end.
    Entity* started = buffs.Buffs().Front();
    Entity* delayed = *std::next(buffs.Buffs().begin());
    Entity* spreader = buffs.Buffs().Back();
    // 30 goes to the hull and 12 to the shields, with 42 as their total; each buff adds up the
    // first two separately.
    buffs.OnDamageTaken(spawners[2], 30.0f, 12.0f, 42.0f, true, DamageInfo());
    buffs.OnAbilityUsed();
    buffs.OnEnterHyperspace();
    for (Entity* entity : buffs.Buffs()) {
        const IBuff& buff = *entity->GetIBuff();
        EXPECT_EQ(buff.hullDamageTaken, 30.0f);
        EXPECT_EQ(buff.shieldDamageTaken, 12.0f);
        EXPECT_TRUE(buff.hasUsedAbility);
        EXPECT_TRUE(buff.hasEnteredHyperspace);
        EXPECT_FALSE(buff.hasExitedHyperspace);
    }
    // Only the started shield is interrupted.
    buffs.Interrupt(false);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(started));
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(delayed));
    EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(spreader));
    // Its owner's death ends the rest; the spreader restores 7 antimatter as
    // it finishes.
    Pool(holder).SetAntiMatter(10.0f);
    buffs.OnOwnerDeath(spawners[2]);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(delayed));
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(spreader));
    // 10 + 7. The finishing action runs inside OnOwnerDeath, before the flush takes the buff away,
    // while its owner can still be given the antimatter.
    EXPECT_EQ(Pool(holder).GetAntiMatter(), 17.0f);
    scenario.Flush();
    EXPECT_TRUE(buffs.Buffs().IsEmpty());
}

// --- What motion reads of buffs --------------------------------------------------------------------

TEST_F(BuffWorld, MotionReadsItsShipsBuffs)
{
    // Speed +1, charge-up rate +1 and the exit radius +0.5 at every level;
    // jumps and turning off.
    IShipPhysics& physics = *holder->GetIShipPhysics();
    IHyperspace& drive = *holder->GetIHyperspace();
    // The plain values are read before the buff goes on, so the checks test ratios and do not
    // depend on the ship's own figures.
    const float speed = physics.GetMaxSpeedLinear();
    // The random offset is taken off because the buff does not scale it. Only the rest is halved
    // when the rate doubles: charge / (1 + 1).
    const float charge = drive.GetChargeUpTime() - drive.randomJumpTimeOffset;
    const float exitRadius = GetHyperspaceExitRadiusForMover(*planet, *holder);
    EXPECT_FALSE(drive.IsJumpBlocked());
    Apply(holder, u"BuffEngines", spawners[0], 0);
    scenario.Flush();
    RunOnce(holder);
    EXPECT_EQ(physics.GetMaxSpeedLinear(), speed * 2.0f);
    EXPECT_FLOAT_EQ(drive.GetChargeUpTime() - drive.randomJumpTimeOffset, charge / 2.0f);
    EXPECT_FLOAT_EQ(GetHyperspaceExitRadiusForMover(*planet, *holder), exitRadius * 1.5f);
    EXPECT_TRUE(drive.IsJumpBlocked());

    // A buff that drives its holder moves it 100 a second, one physics pass
    // of 0.1 s in ten ticks, the engines left out.
    IBuff& buff = *Buffs(holder).Buffs().Front()->GetIBuff();
    // Written straight into the running buff, in place of an action that would set them. From here
    // on the buff's velocity moves the ship: 100 a second for 0.1 s is 10 along x and nothing
    // along the other axes.
    buff.hasPhysicsValues = true;
    buff.physicsVelocity = {100.0f, 0.0f, 0.0f};
    buff.physicsAngularSpeed = 0.0f;
    const GalaxyPosition before = holder->GetISpatial()->GetBasis().position;
    scenario.RunTicks(10);
    // Called on the new position with the old one as argument; a velocity of +100 along x is
    // expected to give +10, so the result reads as new less old.
    const Vector3 moved = holder->GetISpatial()->GetBasis().position.GetOffsetTo(before);
    EXPECT_FLOAT_EQ(moved.x, 10.0f);
    EXPECT_EQ(moved.y, 0.0f);
    EXPECT_EQ(moved.z, 0.0f);
}

// The motion answers are kept beside the buff list as the sums are rebuilt;
// each change of the buffs is seen at the next answer, equal to the sums and
// flags asked afresh. A change that leaves any sum other than it was also
// moves the sums' stamp on, which answers kept from the sums go by.
struct MotionAnswerCase {
    const char* title;
    // Each change acts on what the case before left, so the cases cannot be reordered. After the
    // engines buff is taken off, for example, the phase-out buff is still there: the sums fall to
    // 0 while both kinds of engine stay off.
    std::function<void()> change;
    float linearMaxSpeed;
    float chargeUpRate;
    float exitRange;
    bool linearOff;
    bool angularOff;
};

class MotionAnswers : public BuffWorld {
protected:
    // Goes through the full start of a buff: the flush merges it and the run makes sure it has
    // started before the answers are read.
    void ApplyAndStart(std::u16string_view name)
    {
        Apply(holder, name, spawners[0], 0);
        scenario.Flush();
        RunOnce(holder);
    }
    // No run follows the flush: the sums must already be right once the buff is out of the list,
    // without waiting for the next buff pass.
    void RemoveAndFlush(std::u16string_view name)
    {
        Buffs(holder).RemoveBuffByName(EntityDefName(name));
        scenario.Flush();
    }
};

// Checks each answer against three sources: the figures in the table, the container asked
// directly, and the set of answers fetched at once. An answer kept too long after a change fails
// at the step where the change was made.
TEST_F(MotionAnswers, EachChangeOfTheBuffsIsSeenAtTheNextAnswer)
{
    using enum MotionBuffModifier;
    // Pairs each motion modifier with the container's modifier of the same meaning. The two
    // enumerations are separate, so a wrong pairing in the kept answers would show here as a sum
    // that differs.
    const std::vector<std::pair<MotionBuffModifier, BuffEntityModifierType>> sums = {
        {LinearMaxSpeed, BuffEntityModifierType::LinearMaxSpeed},
        {LinearThrust, BuffEntityModifierType::LinearThrust},
        {AngularThrust, BuffEntityModifierType::AngularThrust},
        {HyperspaceSpeed, BuffEntityModifierType::HyperspaceSpeed},
        {HyperspaceChargeUpRate, BuffEntityModifierType::HyperspaceChargeUpRate},
        {GravityWellRangeForHyperspace, BuffEntityModifierType::GravityWellRangeForHyperspace},
    };
    // The engines buff: speed +1, charge-up +1, exit range +0.5, turning off.
    const std::vector<MotionAnswerCase> cases = {
        {"nothing held", [] {}, 0.0f, 0.0f, 0.0f, false, false},
        {"the engines buff started", [this] { ApplyAndStart(u"BuffEngines"); }, 1.0f, 1.0f, 0.5f, false, true},
        {"phased out beside it", [this] { ApplyAndStart(u"BuffPhaseOut"); }, 1.0f, 1.0f, 0.5f, true, true},
        {"the engines buff taken off", [this] { RemoveAndFlush(u"BuffEngines"); }, 0.0f, 0.0f, 0.0f, true, true},
        {"the engines buff again", [this] { ApplyAndStart(u"BuffEngines"); }, 1.0f, 1.0f, 0.5f, true, true},
        {"every buff removed",
         [this] {
             Buffs(holder).RemoveAllBuffs(false);
             scenario.Flush();
         },
         0.0f, 0.0f, 0.0f, false, false},
    };
    const IBuffContainer& buffs = Buffs(holder);
    // Takes the bit patterns of the sums instead of the floats, so that two values which compare
    // equal but differ in their bits, such as 0 and -0, count as a change.
    const auto everySum = [&buffs] {
        std::vector<uint32_t> bits;
        for (int32_t type = 0; type < IBuffContainer::kFloatModifierCount; ++type)
            bits.push_back(std::bit_cast<uint32_t>(buffs.GetModifierSum(static_cast<BuffEntityModifierType>(type))));
        return bits;
    };
    for (const MotionAnswerCase& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<uint32_t> sumsBefore = everySum();
        const BuffSumsStamp stampBefore = GetBuffSumsStamp(*holder);
        c.change();
        // The stamp is held to account only when a sum moved. Nothing is asked of it when a change
        // leaves the sums alone, as with the first case, which does nothing.
        if (everySum() != sumsBefore) {
            EXPECT_NE(GetBuffSumsStamp(*holder), stampBefore);
        }
        // The stamp carries the address of its container, so stamps taken from two ships'
        // containers differ even if their counts happen to agree.
        EXPECT_EQ(GetBuffSumsStamp(*holder).container, static_cast<const void*>(&buffs));
        EXPECT_EQ(GetMotionBuffModifier(*holder, LinearMaxSpeed), c.linearMaxSpeed);
        EXPECT_EQ(GetMotionBuffModifier(*holder, HyperspaceChargeUpRate), c.chargeUpRate);
        EXPECT_EQ(GetMotionBuffModifier(*holder, GravityWellRangeForHyperspace), c.exitRange);
        EXPECT_EQ(AreBuffLinearEnginesDisabled(*holder), c.linearOff);
        EXPECT_EQ(AreBuffAngularEnginesDisabled(*holder), c.angularOff);
        for (const auto& [motion, type] : sums)
            EXPECT_EQ(std::bit_cast<uint32_t>(GetMotionBuffModifier(*holder, motion)),
                      std::bit_cast<uint32_t>(buffs.GetModifierSum(type)));
        EXPECT_EQ(AreBuffLinearEnginesDisabled(*holder), buffs.AreLinearEnginesDisabled());
        EXPECT_EQ(AreBuffAngularEnginesDisabled(*holder), buffs.AreAngularEnginesDisabled());
        // The answers taken at once are the single queries' answers.
        const MotionBuffAnswers all = GetMotionBuffAnswers(*holder);
        for (int32_t i = 0; i < kMotionBuffModifierCount; ++i) {
            const auto motion = static_cast<MotionBuffModifier>(i);
            EXPECT_EQ(std::bit_cast<uint32_t>(all.Sum(motion)),
                      std::bit_cast<uint32_t>(GetMotionBuffModifier(*holder, motion)));
        }
        EXPECT_EQ(all.linearEnginesDisabled, AreBuffLinearEnginesDisabled(*holder));
        EXPECT_EQ(all.angularEnginesDisabled, AreBuffAngularEnginesDisabled(*holder));
    }
}

TEST_F(BuffWorld, APhasedOutShipNeitherSteersNorJumps)
{
    // No run is needed here: a buff applied without delay is in effect as soon as the flush has
    // merged it.
    Apply(holder, u"BuffPhaseOut", spawners[0], 0);
    scenario.Flush();
    const IBuffContainer& buffs = Buffs(holder);
    EXPECT_TRUE(buffs.IsPhasedOut());
    EXPECT_TRUE(buffs.AreLinearEnginesDisabled());
    EXPECT_TRUE(buffs.AreAngularEnginesDisabled());
    EXPECT_TRUE(holder->GetIHyperspace()->IsJumpBlocked());
    EXPECT_FALSE(Buffs(spawners[0]).IsPhasedOut());
}

// --- Finish conditions ---------------------------------------------------------------------------

TEST_F(BuffWorld, FinishConditionsHoldAsTheirBuffStands)
{
    using enum FinishConditionType;
    Apply(holder, u"BuffStackNew", spawners[0], 1);
    scenario.Flush();
    IBuff& buff = *Buffs(holder).Buffs().Front()->GetIBuff();
    // Above the distance to spawner 0, the last spawner, so OutOfRange does not hold unless a case
    // lowers the range or takes the spawner away.
    buff.range = 8000.0f;
    struct Case {
        const char* title;
        FinishConditionType type;
        std::function<void(BuffFinishCondition&, IBuff&)> set;
        bool holds;
    };
    // Writes index 1 because the buff is at level 1. The damage taken is set equal to the amount
    // needed, which is not enough: the condition asks for more, so 100 fails and 100.5 passes.
    const auto hullNeeded = [](BuffFinishCondition& c, IBuff& b) {
        c.damageNeeded.values[1] = 100.0f;
        c.typeOfDamageNeeded = DamageAffectType::AFFECTS_ONLY_HULL;
        b.hullDamageTaken = 100.0f;
    };
    // Each case starts from the same plain buff. Missing entities count as the condition being
    // met: no last spawner is out of range, and no target has a neutral owner. The limits differ
    // in what happens at equality: antimatter at exactly 5 and time at exactly 2 s are enough,
    // while damage at exactly 100 is not.
    const Case cases[] = {
        {"ability not used", AbilityUsed, nullptr, false},
        {"ability used", AbilityUsed, [](BuffFinishCondition&, IBuff& b) { b.hasUsedAbility = true; }, true},
        {"damage at the amount", DamageTaken, hullNeeded, false},
        {"damage above it", DamageTaken,
         [&](BuffFinishCondition& c, IBuff& b) {
             hullNeeded(c, b);
             b.hullDamageTaken = 100.5f;
         },
         true},
        {"both damages counted", DamageTaken,
         [](BuffFinishCondition& c, IBuff& b) {
             // With both kinds counted, 60 + 41 = 101 passes 100, although neither would do so
             // alone.
             c.damageNeeded.values[1] = 100.0f;
             c.typeOfDamageNeeded = DamageAffectType::AFFECTS_SHIELDS_AND_HULL;
             b.hullDamageTaken = 60.0f;
             b.shieldDamageTaken = 41.0f;
         },
         true},
        {"fighters short", FightersKilled,
         [](BuffFinishCondition& c, IBuff& b) {
             // The level's value is a float cut to a whole number: 3.7 asks for 3 kills, so 2 are
             // too few and 3, in the next case, are enough.
             c.fightersKilled.values[1] = 3.7f;
             b.fightersKilled = 2;
         },
         false},
        {"fighters enough", FightersKilled,
         [](BuffFinishCondition& c, IBuff& b) {
             c.fightersKilled.values[1] = 3.7f;
             b.fightersKilled = 3;
         },
         true},
        {"no target", NoTarget, nullptr, true},
        {"a target", NoTarget, [this](BuffFinishCondition&, IBuff& b) { b.target = spawners[2]; }, false},
        {"in range", OutOfRange, nullptr, false},
        {"out of range", OutOfRange, [](BuffFinishCondition&, IBuff& b) { b.range = 10.0f; }, true},
        {"no last spawner", OutOfRange, [](BuffFinishCondition&, IBuff& b) { b.lastSpawner = nullptr; }, true},
        {"owner kept", OwnerChanged, nullptr, false},
        {"owner changed", OwnerChanged,
         [this](BuffFinishCondition&, IBuff&) { holder->GetIPlayerOwned()->SetPlayerIndex(1, false); }, true},
        {"target unowned", TargetOwnerIsNeutral, nullptr, true},
        {"target owned", TargetOwnerIsNeutral, [this](BuffFinishCondition&, IBuff& b) { b.target = spawners[2]; },
         false},
        {"antimatter above 5", AntiMatterDepleted,
         [this](BuffFinishCondition&, IBuff&) { Pool(holder).SetAntiMatter(5.5f); }, false},
        {"antimatter at 5", AntiMatterDepleted,
         [this](BuffFinishCondition&, IBuff&) { Pool(holder).SetAntiMatter(5.0f); }, true},
        {"time not up", TimeElapsed, [](BuffFinishCondition& c, IBuff& b) { c.time.values[1] = 2.0f; b.startTime = -1.5f; },
         false},
        {"time up", TimeElapsed, [](BuffFinishCondition& c, IBuff& b) { c.time.values[1] = 2.0f; b.startTime = -2.0f; },
         true},
        {"spawner lacks the buff", FirstSpawnerNoLongerHasBuff,
         [](BuffFinishCondition& c, IBuff&) { c.buffTypeToQuery = EntityDefName(u"BuffStackNew"); }, true},
        {"holder as spawner has it", LastSpawnerNoLongerHasBuff,
         [this](BuffFinishCondition& c, IBuff& b) {
             // The holder carries this very buff, so naming it as last spawner means the spawner
             // still has it. In the case before, spawner 0 has none and the condition holds.
             c.buffTypeToQuery = EntityDefName(u"BuffStackNew");
             b.lastSpawner = holder;
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.title);
        // The buff as applied: level 1, spawner 0 first and last, no target.
        buff.hasUsedAbility = false;
        buff.hullDamageTaken = buff.shieldDamageTaken = 0.0f;
        buff.fightersKilled = 0;
        buff.target = nullptr;
        buff.lastSpawner = spawners[0];
        buff.range = 8000.0f;
        // The test never moves the clock, so a case can set the elapsed time through the start
        // alone: a start of -1.5 means 1.5 s have passed, and -2 means 2 s.
        buff.startTime = 0.0f;
        // Gives the holder back to player 0 after the case that hands it to player 1.
        holder->GetIPlayerOwned()->SetPlayerIndex(0, false);
        BuffFinishCondition condition;
        condition.conditionType = test.type;
        // An empty function means the plain buff is tested as it stands.
        if (test.set)
            test.set(condition, buff);
        EXPECT_EQ(IsFinishConditionMet(condition, buff), test.holds);
    }
}

// --- Instant actions, one case per type -------------------------------------------------------

// The holder performs one action at level 1, spawned by spawner 0, last
// applied by spawner 1, aimed at spawner 2; a buff of the holder performs
// it, so that the actions that change their buff have one.
struct ActionCase {
    const char* title;
    BuffInstantActionType type;
    // `configure` fills in the action, `prepare` changes the context it is performed in, and
    // `check` looks at the outcome. The first two may be null; `check` is called without a test
    // and must be given.
    std::function<void(BuffInstantAction&)> configure;
    std::function<void(BuffWorld&, BuffInstantActionContext&)> prepare;
    std::function<void(BuffWorld&, const BuffInstantActionContext&)> check;
};

// The checks above are handed a BuffWorld&, through which its protected members are out of reach.
// They cast it to this class and use the public names here. The cast holds because the loop passes
// the running test itself, which is an InstantActions.
class InstantActions : public BuffWorld {
public:
    using BuffWorld::Apply;
    using BuffWorld::Buffs;
    using BuffWorld::Pool;
    Entity* Holder() const { return holder; }
    Entity* Spawner(int32_t i) const { return spawners[static_cast<size_t>(i)]; }
    FakeBuffActions& Delegates() { return delegates; }
    std::vector<TestKit::QueuedHit> Hits() const { return damage.Hits(); }
    GalaxyScenario& World() { return scenario; }
};

// The same value at each level, so a case reads the same whatever level the context asks for.
BuffLevelFloatTable Table(float value)
{
    BuffLevelFloatTable table;
    for (float& level : table.values)
        level = value;
    return table;
}

// Counts merged and waiting buffs together, since the checks run right after the action with no
// flush in between.
int32_t BuffCount(Entity* entity)
{
    return entity->GetIBuffContainer()->Buffs().Count() + entity->GetIBuffContainer()->NewBuffs().Count();
}

// Needs at least one waiting buff and reads the one applied last. A buff stores the moment it
// starts, not the delay, so the present time is taken off; the clock must not have moved since the
// buff was applied.
float StartDelayOfNewBuff(Entity* entity)
{
    const IBuff& buff = *entity->GetIBuffContainer()->NewBuffs().Back()->GetIBuff();
    return buff.startTime - static_cast<float>(GetGameTime());
}

// The capital ships in normal space of the first spawner's player: the
// spawners, not the holder.
TargetFilter SpawnersShips()
{
    TargetFilter filter;
    filter.ownerships.PushBack(TargetOwnershipType::Player);
    filter.objects.PushBack(TargetObjectType::CapitalShip);
    filter.spaces.PushBack(TargetSpaceType::Normal);
    return filter;
}

// Before each case the four ships are cleared and given 60 antimatter, and the holder gets one
// BuffStackNew at level 1 from spawner 0. The expected figures below start from that: a count of 2
// on the holder means this buff and one more.
TEST_F(InstantActions, EachTypeChangesWhatItActsOn)
{
    using enum BuffInstantActionType;
    const auto buffNamed = [](BuffInstantAction& action) { action.buffType = EntityDefName(u"BuffStackNew"); };
    const ActionCase cases[] = {
        {"buff to self, aimed", ApplyTargettedBuffToSelf, buffNamed, nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             // The buff that performs the action and the new one; the limit of 2 for this kind
             // leaves room for both.
             ASSERT_EQ(BuffCount(c.owner), 2);
             EXPECT_EQ(c.owner->GetIBuffContainer()->NewBuffs().Back()->GetIBuff()->target, c.target);
             EXPECT_EQ(c.owner->GetIBuffContainer()->NewBuffs().Back()->GetIBuff()->lastSpawner, c.owner);
         }},
        {"toggle on", ApplyOrRemoveBuffToSelf, [](BuffInstantAction& a) { a.buffType = EntityDefName(u"BuffDrain"); },
         nullptr, [](BuffWorld&, const BuffInstantActionContext& c) { EXPECT_EQ(BuffCount(c.owner), 2); }},
        {"toggle off", ApplyOrRemoveBuffToSelf, buffNamed, nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             // The holder already has a buff of this kind, so the toggle takes that one off where
             // the case before, naming a kind it lacks, added one.
             EXPECT_TRUE(c.owner->galaxy->IsEntityPendingRemoval(c.owner->GetIBuffContainer()->Buffs().Front()));
         }},
        {"buff to target with range", ApplyBuffToTarget,
         [](BuffInstantAction& a) {
             a.buffType = EntityDefName(u"BuffDrain");
             a.range = Table(700.0f);
         },
         nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             ASSERT_EQ(BuffCount(c.target), 1);
             const IBuff& buff = *c.target->GetIBuffContainer()->NewBuffs().Front()->GetIBuff();
             EXPECT_EQ(buff.range, 700.0f);
             EXPECT_EQ(buff.lastSpawner, c.owner);
             EXPECT_EQ(buff.firstSpawner, c.firstSpawner);
             EXPECT_EQ(buff.level, 1);
         }},
        {"buff to the last spawner", ApplyBuffToLastSpawnerNoFilterNoRange, buffNamed, nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) { EXPECT_EQ(BuffCount(c.lastSpawner), 1); }},
        // The taunt holds while the holder's buffs taunt; they do not here,
        // so the attacker's next upkeep drops it.
        {"taunted by the last spawner", SetTauntTargetToLastSpawner, nullptr, nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             IAttacker& attacker = *c.owner->GetIAttacker();
             // The taunt also has to become the current target, not just be remembered.
             EXPECT_EQ(attacker.tauntTarget, c.lastSpawner);
             EXPECT_EQ(attacker.GetCurrentTarget(), c.lastSpawner);
             attacker.UpdateAutoAttackTargets();
             EXPECT_EQ(attacker.tauntTarget, nullptr);
         }},
        {"buff on a weapon's delay", ApplyBuffToTargetOnWeaponFired, buffNamed,
         [](BuffWorld&, BuffInstantActionContext& c) { c.event.delay = 0.75f; },
         [](BuffWorld&, const BuffInstantActionContext& c) {
             EXPECT_FLOAT_EQ(StartDelayOfNewBuff(c.target), 0.75f);
         }},
        // The target stands 6000 from the holder's centre and its radius
        // from its surface.
        {"buff travelling", ApplyBuffToTargetWithTravel,
         [](BuffInstantAction& a) {
             a.buffType = EntityDefName(u"BuffDrain");
             a.travelSpeed = 1000.0f;
         },
         nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             // The way is measured from the holder's centre to the target's surface, so the
             // target's radius comes off the distance; divided by the speed of 1000 it gives the
             // delay in seconds.
             const float distance = GetEntityDistance(*c.owner, *c.target, false) - c.target->GetISpatial()->GetRadius();
             EXPECT_FLOAT_EQ(StartDelayOfNewBuff(c.target), distance / 1000.0f);
         }},
        {"travel at no speed", ApplyBuffToTargetWithTravel, buffNamed, nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) { EXPECT_EQ(BuffCount(c.target), 0); }},
        // Gathered in child order among the spawners (the filter leaves the
        // holder out), at most 2.9 cut to 2: spawners 0 and 1.
        {"buffs in radius", ApplyBuffToTargetsInRadius,
         [](BuffInstantAction& a) {
             a.buffType = EntityDefName(u"BuffDrain");
             // A range of -1 sets no bound: the spawners are reached although they stand 6000 and
             // more away.
             a.range = Table(-1.0f);
             a.maxTargetCount = Table(2.9f);
         },
         nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             EXPECT_EQ(BuffCount(c.owner), 1);
             EXPECT_EQ(BuffCount(c.firstSpawner), 1);
             EXPECT_EQ(BuffCount(c.lastSpawner), 1);
             EXPECT_EQ(BuffCount(c.target), 0);
         }},
        // Owner, spawner 0, 1 and 2: the first hop at once from the owner,
        // each next a chain delay later from the one before.
        {"chain", ApplyBuffToTargetsInRadiusWithChainTravel,
         [](BuffInstantAction& a) {
             a.buffType = EntityDefName(u"BuffDrain");
             a.range = Table(-1.0f);
             // Enough for the three spawners, so the chain passes through each. The starts come at
             // 0, 0.5 and 1 s, and each buff names the ship before it in the chain as its last
             // spawner, while the first hop names the holder.
             a.maxTargetCount = Table(3.0f);
             a.effectDelay = 0.5f;
         },
         nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             EXPECT_EQ(StartDelayOfNewBuff(c.firstSpawner), 0.0f);
             EXPECT_EQ(c.firstSpawner->GetIBuffContainer()->NewBuffs().Back()->GetIBuff()->lastSpawner, c.owner);
             EXPECT_FLOAT_EQ(StartDelayOfNewBuff(c.lastSpawner), 0.5f);
             EXPECT_EQ(c.lastSpawner->GetIBuffContainer()->NewBuffs().Back()->GetIBuff()->lastSpawner,
                       c.firstSpawner);
             EXPECT_FLOAT_EQ(StartDelayOfNewBuff(c.target), 1.0f);
             EXPECT_EQ(c.target->GetIBuffContainer()->NewBuffs().Back()->GetIBuff()->lastSpawner, c.lastSpawner);
         }},
        {"damage", DoDamage,
         [](BuffInstantAction& a) {
             a.damage = Table(120.0f);
             a.damageAffectType = DamageAffectType::AFFECTS_ONLY_SHIELDS;
             a.damageType = DamageType::PHYSICAL;
             a.isDamageShared = true;
         },
         nullptr,
         [](BuffWorld& w, const BuffInstantActionContext& c) {
             // Shared, but no buff of the holder shares damage: queued whole.
             const auto hits = static_cast<InstantActions&>(w).Hits();
             ASSERT_EQ(hits.size(), 1u);
             EXPECT_EQ(hits[0].victim, c.owner->id);
             EXPECT_EQ(hits[0].attacker, c.firstSpawner->id);
             EXPECT_EQ(hits[0].amount, 120.0f);
             EXPECT_EQ(hits[0].affect, DamageAffectType::AFFECTS_ONLY_SHIELDS);
             EXPECT_EQ(hits[0].type, DamageType::PHYSICAL);
         }},
        {"antimatter removed, not below 0", RemoveAntiMatter, [](BuffInstantAction& a) { a.antiMatter = Table(80.0f); },
         nullptr, [](BuffWorld& w, const BuffInstantActionContext& c) {
             EXPECT_EQ(static_cast<InstantActions&>(w).Pool(c.owner).GetAntiMatter(), 0.0f);
         }},
        {"antimatter share removed", RemoveAntiMatterPerc, [](BuffInstantAction& a) { a.antiMatter = Table(0.25f); },
         nullptr, [](BuffWorld& w, const BuffInstantActionContext& c) {
             // The share is of what is held, not of the maximum: a quarter of 60 is 15, leaving
             // 45. A quarter of the 300 maximum would have emptied the pool.
             EXPECT_EQ(static_cast<InstantActions&>(w).Pool(c.owner).GetAntiMatter(), 45.0f);
         }},
        {"antimatter restored", RestoreAntiMatter, [](BuffInstantAction& a) { a.antiMatter = Table(15.0f); }, nullptr,
         [](BuffWorld& w, const BuffInstantActionContext& c) {
             EXPECT_EQ(static_cast<InstantActions&>(w).Pool(c.owner).GetAntiMatter(), 75.0f);
         }},
        {"antimatter stolen", StealAntiMatterForFirstSpawner, [](BuffInstantAction& a) { a.antiMatter = Table(100.0f); },
         nullptr, [](BuffWorld& w, const BuffInstantActionContext& c) {
             auto& world = static_cast<InstantActions&>(w);
             // 100 are asked for but 60 are held, so only 60 change hands: the holder ends at 0
             // and the spawner at 60 + 60 = 120.
             EXPECT_EQ(world.Pool(c.owner).GetAntiMatter(), 0.0f);
             EXPECT_EQ(world.Pool(c.firstSpawner).GetAntiMatter(), 120.0f);
         }},
        {"damage to antimatter", ConvertDamageToAntiMatter,
         [](BuffInstantAction& a) {
             a.damageType = DamageType::ENERGY;
             a.antiMatterFromDamagePerc = Table(0.5f);
         },
         [](BuffWorld&, BuffInstantActionContext& c) {
             // The hull and shield damage are added before the share is taken: (30 + 10) x 0.5 =
             // 20, on top of the 60 held. The event's damage type is set to the one the action
             // names.
             c.event.hullDamage = 30.0f;
             c.event.shieldDamage = 10.0f;
             c.event.damageInfo.m_enums.damageType = DamageType::ENERGY;
         },
         [](BuffWorld& w, const BuffInstantActionContext& c) {
             EXPECT_EQ(static_cast<InstantActions&>(w).Pool(c.owner).GetAntiMatter(), 80.0f);
         }},
        {"damage recorded", RecordDamage, nullptr,
         [](BuffWorld&, BuffInstantActionContext& c) {
             c.event.recordDamage = true;
             c.event.hullDamage = 30.0f;
             c.event.shieldDamage = 12.0f;
         },
         [](BuffWorld&, const BuffInstantActionContext& c) {
             EXPECT_EQ(c.buffEntity->GetIBuff()->damageRecorded, 42.0f);
         }},
        {"random motion", InitializeRandomMotion,
         [](BuffInstantAction& a) {
             a.minLinearSpeed = 10.0f;
             a.maxLinearSpeed = 20.0f;
             a.minRandomAngularSpeed = 1.0f;
             a.maxRandomAngularSpeed = 2.0f;
         },
         nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             const IBuff& buff = *c.buffEntity->GetIBuff();
             EXPECT_TRUE(buff.hasPhysicsValues);
             const float speed = Vector3Length(buff.physicsVelocity);
             // The bounds are a little wider than 10 to 20 to leave room for rounding when the
             // length is worked out from the components.
             EXPECT_GE(speed, 9.999f);
             EXPECT_LE(speed, 20.001f);
             // The size is compared because the turn may go either way.
             EXPECT_GE(std::fabs(buff.physicsAngularSpeed), 1.0f);
             Vector3 velocity;
             // The container must offer the velocity to its owner's motion at once, as the
             // performing buff is already in the merged list.
             EXPECT_TRUE(c.owner->GetIBuffContainer()->GetBuffPhysicsVelocity(velocity));
         }},
        {"buff of a type removed", RemoveBuffOfType, buffNamed, nullptr,
         [](BuffWorld&, const BuffInstantActionContext& c) {
             EXPECT_TRUE(c.owner->galaxy->IsEntityPendingRemoval(c.buffEntity));
         }},
        {"frigates made elsewhere", CreateFrigate, nullptr, nullptr,
         [](BuffWorld& w, const BuffInstantActionContext&) {
             const auto& delegated = static_cast<InstantActions&>(w).Delegates().delegated;
             ASSERT_EQ(delegated.size(), 1u);
             EXPECT_EQ(delegated[0], CreateFrigate);
         }},
    };
    for (const ActionCase& test : cases) {
        SCOPED_TRACE(test.title);
        // What the case before applied joins its holders and goes.
        World().Flush();
        for (Entity* entity : {Holder(), Spawner(0), Spawner(1), Spawner(2)}) {
            Buffs(entity).RemoveAllBuffs(false);
            // The starting amount behind the antimatter figures in the checks; the spawners get it
            // too because the stealing case adds to one of them.
            Pool(entity).SetAntiMatter(60.0f);
        }
        World().Flush();
        // This and the mark below drop what earlier cases recorded; the delegate and damage checks
        // expect exactly one entry each.
        Delegates().delegated.clear();
        MarkQueuedDamage();
        // The buff that performs the action. It has to be flushed before the context is filled in,
        // because the context takes it from the front of the merged list.
        Apply(Holder(), u"BuffStackNew", Spawner(0), 1);
        World().Flush();
        BuffInstantAction action;
        action.actionType = test.type;
        action.triggerType = InstantActionTriggerType::AlwaysPerform;
        action.targetFilter = SpawnersShips();
        if (test.configure)
            test.configure(action);
        BuffInstantActionContext context;
        context.buffEntity = Buffs(Holder()).Buffs().Front();
        context.owner = Holder();
        context.firstSpawner = Spawner(0);
        context.firstSpawnerPlayer = GetEntityPlayer(*Spawner(0));
        context.lastSpawner = Spawner(1);
        context.target = Spawner(2);
        context.level = 1;
        if (test.prepare)
            test.prepare(*this, context);
        PerformInstantAction(action, context);
        test.check(*this, context);
    }
}

// Two actions in one test, read back in the order performed: a share of the current hull, then a
// retaliation. The retaliation turns the roles round, so the holder becomes the attacker and the
// source of its damage the victim.
TEST_F(InstantActions, DamageGoesToTheDamageFacetsWithTheAbilityRecord)
{
    BuffInstantAction damage;
    damage.actionType = BuffInstantActionType::DoDamagePercOfCurrentHull;
    damage.damage = Table(0.25f);
    damage.damageAffectType = DamageAffectType::AFFECTS_SHIELDS_AND_HULL;
    damage.damageType = DamageType::PHYSICAL;
    // Sets a known hull, so a quarter of it is exactly 200.
    holder->GetIDamage()->hullPoints = 800.0f;
    MarkQueuedDamage();
    // No buff entity is given; these two actions work from the owner, the spawner and the event
    // alone.
    BuffInstantActionContext context;
    context.owner = Holder();
    context.firstSpawner = Spawner(0);
    context.level = 0;
    PerformInstantAction(damage, context);
    // A retaliation of half the 40 the holder was dealt, back at the source.
    BuffInstantAction retaliate;
    retaliate.actionType = BuffInstantActionType::RetaliateDamage;
    retaliate.damageRetaliationPerc = Table(0.5f);
    context.event.damageSource = Spawner(1);
    context.event.damageAmount = 40.0f;
    PerformInstantAction(retaliate, context);
    const std::vector<TestKit::QueuedHit> hits = Hits();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].victim, Holder()->id);
    EXPECT_EQ(hits[0].attacker, Spawner(0)->id);
    EXPECT_EQ(hits[0].amount, 200.0f);
    EXPECT_EQ(hits[0].affect, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
    EXPECT_EQ(hits[1].victim, Spawner(1)->id);
    EXPECT_EQ(hits[1].attacker, Holder()->id);
    EXPECT_EQ(hits[1].amount, 20.0f);
    // Nothing above sets a damage type on the retaliation, and it comes out as ENERGY even though
    // the first hit was PHYSICAL.
    EXPECT_EQ(hits[1].type, DamageType::ENERGY);
}

TEST_F(InstantActions, TriggersFireByChanceDelayAndWeaponClass)
{
    BuffInstantAction action;
    action.triggerType = InstantActionTriggerType::OnChance;
    action.chance.values[0] = 0.25f;
    action.chance.values[1] = 0.5f;
    action.chance.values[2] = 1.0f;
    // A chance of 1 at level 2 must succeed on each draw; repeating it would catch a comparison
    // that fails on an extreme draw. The lower chances at levels 0 and 1 would fail here if the
    // wrong level were read.
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_TRUE(ShouldPerformInstantAction(action, WeaponClassType::Invalid, 2, 0.0f));
    action.triggerType = InstantActionTriggerType::OnDelay;
    action.delayTime = 1.5f;
    // The delay counts as over at equality: 1.4 of 1.5 s is too early, and 1.5 s is enough.
    EXPECT_FALSE(ShouldPerformInstantAction(action, WeaponClassType::Invalid, 0, 1.4f));
    EXPECT_TRUE(ShouldPerformInstantAction(action, WeaponClassType::Invalid, 0, 1.5f));
    action.triggerType = InstantActionTriggerType::OnWeaponFired;
    // An empty list of classes matches no weapon, not every weapon.
    EXPECT_FALSE(ShouldPerformInstantAction(action, WeaponClassType::ION, 2, 0.0f)) << "no weapon classes";
    action.weaponClasses.PushBack(WeaponClassType::ION);
    EXPECT_TRUE(ShouldPerformInstantAction(action, WeaponClassType::ION, 2, 0.0f));
    EXPECT_FALSE(ShouldPerformInstantAction(action, WeaponClassType::BEAM, 2, 0.0f));
}

// --- A battle through a save ---------------------------------------------------------------

// The holder (antimatter 200) raises its shield at 0.1 s and again when it
// can at 11 s; at 0.2 s spawner 0 drains spawner 1; at 1.2 s spawner 0
// gives spawner 2 a buff that drains it from its start and restores 7
// antimatter when it ends, a second later. At 3 s three buffs run: the
// shield, and the two drains.
struct BuffRoster {
    // Ids and not pointers, so that the battle can be carried on with the entities of a loaded
    // galaxy.
    int32_t holder = -1;
    int32_t spawners[3] = {-1, -1, -1};
};

// Called with each tick, and finds its ships again by id each time, because a load may have
// replaced them since the last call. It keeps no state of its own, so the tick alone decides what
// happens and the run after a load follows the same script.
void Fight(const BuffRoster& battle, GalaxyScenario& scenario, int32_t tick)
{
    Galaxy& world = scenario.World();
    Entity* holder = world.FindEntityByID(battle.holder);
    Entity* source = world.FindEntityByID(battle.spawners[0]);
    const auto apply = [&](int32_t target, std::u16string_view name) {
        EntityDefName definition(name);
        world.FindEntityByID(target)->GetIBuffContainer()->ApplyBuff(definition, source, GetEntityPlayer(*source),
                                                                     source, nullptr, 1, 0.0f, 0.0f);
    };
    // Needs an ability in slot 0 on each tick, not just on those that use it; a test that empties
    // the slot has to take this script off first.
    IAbility* shield = holder->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
    // The first use at 0.1 s starts a cooldown of 10 s, over at about 10.1 s, so the second at 11
    // s is accepted.
    if ((tick == 10 || tick == 1100) && shield->GetCanUseStatus(false, false, false) == CanUseAbilityStatus::CanUse)
        shield->Use();
    if (tick == 20)
        apply(battle.spawners[1], u"BuffDrain");
    if (tick == 120)
        apply(battle.spawners[2], u"BuffSpreader");
}

constexpr int32_t kBuffBattleTicks = 1500;
// 3 s, when the shield, the drain and the spreader's drain overlap. The save tests check that
// three buffs run at this tick, so moving it means checking the times in Fight.
constexpr int32_t kBuffBattleSaveTick = 300;

// One checksum for every 100 ticks of the 1500. Each depends on the state the run has reached, so
// the first that differs shows between which two points a run left the pinned course.
const std::vector<TracePoint>& BuffBattleTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, -161793556}, {100, 60303147}, {200, 2027035389}, {300, -326035591}, {400, 1089729181},
        {500, 1860351013}, {600, -1610015607}, {700, 827713385}, {800, 837076585}, {900, 368172294},
        {1000, 1699091370}, {1100, -1297037158}, {1200, -1293371732}, {1300, -784324941}, {1400, 1187830754}};
    return pinned;
}

// Runs the script in Fight on the ships of BuffWorld. Its tests compare the run, whole or cut by a
// save, with the same pinned trace, or alter a save of it.
class BuffBattle : public BuffWorld {
protected:
    void SetUp() override
    {
        BuffWorld::SetUp();
        holder->GetIAbilityContainer()->CreateAbilities(true);
        Pool(holder).SetAntiMatter(200.0f);
        scenario.Flush();
        // The ids are taken before any tick runs, and the script reads them through `this`, so
        // they must be set before the scenario is run.
        battle.holder = holder->id;
        for (int32_t i = 0; i < 3; ++i)
            battle.spawners[i] = spawners[static_cast<size_t>(i)]->id;
        scenario.actions = [this](GalaxyScenario& world, int32_t tick) { Fight(battle, world, tick); };
    }

    // Looked up at each call, never kept, because a load in between leaves an older pointer naming
    // something gone.
    IAbility* ability()
    {
        Entity* current = scenario.World().FindEntityByID(battle.holder);
        return current->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
    }

    // Counts the merged buffs that have started on the four ships; a buff that is waiting or
    // delayed is left out.
    int32_t RunningBuffs()
    {
        int32_t count = 0;
        for (const int32_t id : {battle.holder, battle.spawners[0], battle.spawners[1], battle.spawners[2]}) {
            for (Entity* buff : scenario.World().FindEntityByID(id)->GetIBuffContainer()->Buffs())
                count += buff->GetIBuff()->started ? 1 : 0;
        }
        return count;
    }

    // Saves at 3 s in the chosen encoding, binary or text, loads and goes on to the end. The count
    // of running buffs is checked on both sides of the save, so a buff lost in loading is told
    // apart from one that had already ended.
    void RunThroughASave(bool binary)
    {
        const auto loaded = [this](const TestKit::SavePoint&) {
            EXPECT_EQ(RunningBuffs(), 3);
            // The shield's level-0 armour, rebuilt from the loaded buffs.
            const Entity* holder = scenario.World().FindEntityByID(battle.holder);
            EXPECT_EQ(holder->GetIBuffContainer()->GetModifierSum(BuffEntityModifierType::ArmorAsDamageTarget), 0.5f);
        };
        scenario.RunThroughSaves(
            kBuffBattleTicks, {{kBuffBattleSaveTick, binary}},
            {.beforeSave = [this](const TestKit::SavePoint&) { EXPECT_EQ(RunningBuffs(), 3); }, .afterLoad = loaded});
        // The trace up to the save says nothing about loading; it is the points after tick 300
        // that show the loaded state going on like the unbroken run.
        EXPECT_EQ(scenario.Trace(), BuffBattleTrace());
    }

    BuffRoster battle;
};

TEST_F(BuffBattle, ItsChecksumTraceIsPinned)
{
    // Each drain of spawner 1 is seen queued at the start of the tick after
    // the buff pass that dealt it.
    std::map<float, TestKit::QueuedHit> queued;
    // Kept so that the wrapper can still play the script. The wrapper refers to it and to `queued`
    // by reference, so both have to last until the ticks are done.
    const auto fight = scenario.actions;
    scenario.actions = [&](GalaxyScenario& world, int32_t tick) {
        // Read before the script acts. Hits are kept by their time, so one that is still queued on
        // a later tick is not counted twice, and the map gives them back in order of time.
        TestKit::CollectQueuedHits(*world.World().FindEntityByID(battle.spawners[1]), queued);
        fight(world, tick);
    };
    scenario.RunTicks(kBuffBattleTicks);
    EXPECT_EQ(scenario.Trace(), BuffBattleTrace());
    // Spawner 1 holds no antimatter but the 0.5 each antimatter pass gives
    // it, just before the buff pass. Of the 4 wanted each half second, the
    // drain's first run (0 s long) takes nothing; its second the 1.5
    // gathered by then, dealing three eighths of the 50 damage; every
    // later one 0.5, an eighth.
    std::vector<float> drained;
    for (const auto& [time, hit] : queued) {
        if (hit.attacker == battle.spawners[0])
            drained.push_back(hit.amount);
    }
    // Stops the test before the first three entries are read if there are too few.
    ASSERT_GT(drained.size(), 2u);
    EXPECT_EQ(drained[0], 0.0f);
    // 1.5 of the 4 wanted: 50 x 1.5 / 4 = 18.75. Each later pass finds 0.5, which gives 50 x 0.5 /
    // 4 = 6.25.
    EXPECT_EQ(drained[1], 18.75f);
    EXPECT_EQ(drained[2], 6.25f);
    EXPECT_EQ(drained.back(), 6.25f);
    // The shield was raised again at 11 s: 10 s of cooldown had passed.
    EXPECT_LT(ability()->cooldownRecoveryPerc, 1.0f);
}

TEST_F(BuffBattle, ThreeRunningBuffsGoOnThroughASaveInText)
{
    RunThroughASave(false);
}

TEST_F(BuffBattle, ThreeRunningBuffsGoOnThroughASaveInBinary)
{
    RunThroughASave(true);
}

// --- Saved state as outside data ---------------------------------------------------------------

TEST_F(BuffBattle, ASavedStateNamingWhatIsNoBuffOrAbilityLosesOnlyThat)
{
    scenario.RunTicks(kBuffBattleSaveTick);
    // Saved as text, so the names and ids can be found and changed as strings.
    std::string saved = scenario.Save(false);
    // The holder's ability slot names the planet, and its buff list the
    // planet and an id nothing has before its shield.
    const auto replace = [&saved](const std::string& from, const std::string& to) {
        // Changes the first match only. A text that is not found is reported as a failure and
        // leaves the save as it was.
        const size_t at = saved.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    };
    const std::string planetId = std::to_string(planet->id);
    // Ids run on from the holder's: its three spawners take +1 to +3, its ability +4, and the
    // shield raised at 0.1 s, the first buff of the battle, +5.
    replace("\tabilities\r\n\t\tEntityID " + std::to_string(battle.holder + 4),
            "\tabilities\r\n\t\tEntityID " + planetId);
    // The list is written as a count followed by its ids, so the count goes from 1 to 3 along with
    // the two ids put in front. The shield stays last, which shows that a bad entry does not stop
    // the ones after it from being read.
    replace("\tbuffs 1\r\n\tid ", "\tbuffs 3\r\n\tid " + planetId + "\r\n\tid 999\r\n\tid ");
    EXPECT_FALSE(scenario.Load(saved)) << "its checksum no longer matches";
    Entity* loaded = scenario.World().FindEntityByID(battle.holder);
    ASSERT_NE(loaded, nullptr);
    // The planet exists but is no ability, so the slot is left empty instead of naming it.
    EXPECT_EQ(loaded->GetIAbilityContainer()->GetAbility(0), nullptr);
    // The ability its owner no longer holds leaves the galaxy.
    EXPECT_EQ(scenario.World().FindEntityByID(battle.holder + 4), nullptr);
    const std::vector<int32_t> shield = {battle.holder + 5};
    EXPECT_EQ(TestKit::IdsOf(loaded->GetIBuffContainer()->Buffs()), shield);
    EXPECT_EQ(loaded->GetIBuffContainer()->GetModifierSum(BuffEntityModifierType::ArmorAsDamageTarget), 0.5f);
    // The script would use the ability in slot 0 on the next tick, and that slot is now empty.
    scenario.actions = nullptr;
    scenario.RunTicks(400);
}

// A holder's saved list naming its buff twice, or a dying holder's naming
// another's, keeps each buff once, in its own holder's list only: the
// buff's removal takes one entry from its holder's list, and any other
// would name it once it is gone (under the sanitizers, the teardown fails
// on it).
TEST_F(BuffBattle, ASavedBuffIsListedOnceByItsOwnHolderOnly)
{
    scenario.RunTicks(kBuffBattleSaveTick);
    std::string saved = scenario.Save(false);
    const int32_t shield = battle.holder + 5;
    const int32_t dying = battle.spawners[0];
    // Makes sure the first saved list is the holder's and holds just the shield, since the change
    // below is made to that list.
    ASSERT_EQ(TestKit::SavedIds(saved, "buffs"), std::vector<int32_t>{shield});
    ASSERT_TRUE(TestKit::ReplaceSavedIds(saved, "buffs", {shield, shield}));
    ASSERT_TRUE(TestKit::ReplaceInSavedEntity(saved, dying, "\tbuffs 0\r\n",
                                              "\tbuffs 1\r\n\tid " + std::to_string(shield) + "\r\n"));
    // Marks spawner 0 as dead, so the stray entry is read on a holder that is dying and not just
    // on a living one.
    ASSERT_TRUE(TestKit::ReplaceInSavedEntity(saved, dying, "\tIsDead FALSE\r\n", "\tIsDead TRUE\r\n"));
    scenario.Load(saved);
    Galaxy& galaxy = scenario.World();
    // Taken from the loaded galaxy, and used again after the flush below: the holder stays, only
    // its buff goes.
    const IBuffContainer& holder = *galaxy.FindEntityByID(battle.holder)->GetIBuffContainer();
    EXPECT_EQ(TestKit::IdsOf(holder.Buffs()), std::vector<int32_t>{shield});
    EXPECT_TRUE(galaxy.FindEntityByID(dying)->GetIBuffContainer()->Buffs().IsEmpty());
    // The shield leaves; nothing names it after.
    galaxy.QueueEntityRemoval(galaxy.FindEntityByID(shield));
    scenario.Flush();
    EXPECT_TRUE(holder.Buffs().IsEmpty());
    scenario.actions = nullptr;
    // Two buff passes with the buff gone, where a leftover entry would be followed.
    scenario.RunTicks(100);
}

TEST_F(BuffWorld, AMeshWithTooManyAttachPointsKeepsTwentyFive)
{
    Mesh::Data mesh;
    mesh.loaded = true;
    mesh.fileName = u"Crowded.mesh";
    // 26 points of which number 3 is the centre, so there are exactly 25 auras: the most that are
    // kept, and no report yet.
    for (int32_t i = 0; i < 26; ++i) {
        Mesh::Point point;
        point.dataString = i == 3 ? u"Center" : u"Aura";
        mesh.points.PushBack(point);
    }
    IBuffContainerDef table;
    BuffEffectAttachInfo aura;
    aura.attachType = BuffEffectAttachType::Aura;
    BuffEffectAttachInfo center;
    center.attachType = BuffEffectAttachType::Center;
    {
        TestKit::ReportCapture capture;
        Buffs(holder).AttachMeshPoints(table, mesh);
        EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{});
        // Raises the auras to 27, two past the limit. The table was already built from the mesh as
        // it stood before, so the next attachment to it neither sees them nor reports them.
        mesh.points.PushBack(mesh.points[0]);
        mesh.points.PushBack(mesh.points[0]);
        Buffs(spawners[0]).AttachMeshPoints(table, mesh);
        EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{}) << "the table is built once";
        // A table of its own is built from the mesh as it is now, and each point past the 25th is
        // reported: 27 - 25 = 2 messages. It lives only in this block, so its user has to release
        // it before the block ends.
        IBuffContainerDef fresh;
        Buffs(spawners[1]).AttachMeshPoints(fresh, mesh);
        EXPECT_EQ(capture.Messages(),
                  std::vector<std::u16string>(2, u"Too many buff attach points (Aura) found on Mesh (Crowded.mesh).\n"));
        EXPECT_EQ(Buffs(spawners[1]).GetAttachMeshPointCount(aura), 25);
        Buffs(spawners[1]).ReleaseMeshPoints();
    }
    // The holder and spawner 0 share this table; spawner 1 used the other one and is not counted.
    EXPECT_EQ(table.userCount, 2);
    EXPECT_EQ(Buffs(holder).GetAttachMeshPointCount(aura), 25);
    EXPECT_EQ(Buffs(holder).GetAttachMeshPointCount(center), 1);
    // The index is the point's place in the mesh, not its place among the centres. Asking past the
    // last one gives -1.
    EXPECT_EQ(Buffs(holder).GetAttachMeshPointIndex(center, 0), 3);
    EXPECT_EQ(Buffs(holder).GetAttachMeshPointIndex(center, 1), -1);
    Buffs(holder).ReleaseMeshPoints();
    Buffs(spawners[0]).ReleaseMeshPoints();
    // The table is emptied only when its last user lets go, so each attachment needs its own
    // release.
    EXPECT_EQ(table.userCount, 0);
    EXPECT_EQ(table.pointsByKind[1].Count(), 0);
    EXPECT_EQ(Buffs(holder).GetAttachMeshPointCount(aura), 0);
}

} // namespace
} // namespace Tarv
