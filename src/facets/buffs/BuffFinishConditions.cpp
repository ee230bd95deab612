// When a running buff ends: each condition of its definition is tested
// after every run, in list order, until one holds.

#include "entity/model/Entity.h"
#include "facets/ConstructionQueries.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffDamage.h"
#include "facets/buffs/BuffFinishCondition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// The antimatter at or below which a pool counts as empty.
constexpr float kDepletedAntiMatter = 5.0f;
// A shield share must be below this to count as failed; exactly 0.05 still holds.
constexpr float kFailedShieldFraction = 0.05f;

bool AllOnDelayActionsDone(const IBuff& buff)
{
    const auto& actions = buff.Definition().instantActions;
    // Flags are read only up to the tracked limit, so actions beyond it do not keep the buff
    // running.
    const int32_t tracked = std::min(actions.Count(), IBuffDef::kMaxInstantActions);
    for (int32_t i = 0; i < tracked; ++i) {
        // Actions with other triggers are passed over, so a buff with no OnDelay action counts as
        // done at the first test.
        if (actions[i].triggerType == InstantActionTriggerType::OnDelay && !buff.didInstantAction[i])
            return false;
    }
    return true;
}

bool ArePeriodicActionsDone(const IBuff& buff)
{
    const auto& actions = buff.Definition().periodicActions;
    const int32_t tracked = std::min(actions.Count(), IBuffDef::kMaxPeriodicActions);
    for (int32_t i = 0; i < tracked; ++i) {
        // The level's count is cut to a whole number: 3.9 asks for 3 runs. A count below 1 is done
        // at once, as is an empty list.
        if (buff.periodicActionCount[i] < static_cast<int32_t>(actions[i].actionCount.GetValueForLevel(buff.level)))
            return false;
    }
    return true;
}

bool IsDamageTaken(const BuffFinishCondition& condition, const IBuff& buff)
{
    float taken = 0.0f;
    switch (condition.typeOfDamageNeeded) {
    case DamageAffectType::AFFECTS_ONLY_HULL:
        taken = buff.hullDamageTaken;
        break;
    case DamageAffectType::AFFECTS_ONLY_SHIELDS:
        taken = buff.shieldDamageTaken;
        break;
    case DamageAffectType::AFFECTS_SHIELDS_AND_HULL:
        taken = buff.hullDamageTaken + buff.shieldDamageTaken;
        break;
    // Without a known damage kind the condition is never met.
    default:
        return false;
    }
    // The damage must exceed the need: for 100, 60 to the hull and 40 to the shields is not yet
    // enough when both count.
    return condition.damageNeeded.GetValueForLevel(buff.level) < taken;
}

bool IsOutOfRange(const IBuff& buff)
{
    const Entity* spawner = buff.lastSpawner;
    const Entity* holder = buff.owner;
    // A lost spawner or holder, or one without a position, counts as out of range, so the buff
    // ends.
    if (!spawner || !holder || !spawner->GetISpatial() || !holder->GetISpatial())
        return true;
    // The limit itself is already outside: at range 500, a distance of 500 ends the buff.
    return GetEntityDistance(*spawner, *holder, true) >= buff.range;
}

// A missing spawner, or one without a buff container, counts as lacking the buff.
bool SpawnerLacksBuff(const Entity* spawner, const BuffFinishCondition& condition)
{
    const IBuffContainer* container = spawner ? spawner->GetIBuffContainer() : nullptr;
    return !container || !container->FindBuff(condition.buffTypeToQuery);
}

int32_t OwnerIndexOf(const Entity* entity)
{
    const IPlayerOwned* owned = entity ? entity->GetIPlayerOwned() : nullptr;
    // The index -1 stands for no owner and is what TargetOwnerIsNeutral looks for, so a missing
    // target also passes as neutral.
    return owned ? owned->GetPlayerIndex() : -1;
}

bool IsHolderFriendlyToTarget(const IBuff& buff)
{
    const PlayerQueries* player = buff.owner ? GetOwnerQueries(*buff.owner) : nullptr;
    // A holder without a player ends the buff, but a missing target does not.
    if (!player)
        return true;
    return buff.target && player->IsFriendlyToEntity(buff.target);
}

bool IsTargetNotActivelyConstructed(const IBuff& buff)
{
    const Entity* target = buff.target;
    // A missing target, or one that is not a planet module, counts as not being constructed.
    if (!target || !target->GetIPlanetModule())
        return true;
    const IBuffContainer* container = target->GetIBuffContainer();
    return !container || !container->HasBoolModifier(BuffEntityBoolModifierType::ActivelyBeingConstructed);
}

} // namespace

// Tests one condition against the buff's recorded state and the entities it refers to. Missing
// entities or facets are answered case by case: some end the buff and others keep it running, so
// check each case before sharing code between them.
bool IsFinishConditionMet(const BuffFinishCondition& condition, IBuff& buff)
{
    using enum FinishConditionType;
    switch (condition.conditionType) {
    case AbilityUsed:
        return buff.hasUsedAbility;
    case AllOnDelayInstantActionsDone:
        return AllOnDelayActionsDone(buff);
    case AllPeriodicActionsDone:
        return ArePeriodicActionsDone(buff);
    case AntiMatterDepleted: {
        const IAntiMatterPool* pool = buff.owner ? buff.owner->GetIAntiMatterPool() : nullptr;
        // The limit is inclusive, and a holder without a pool never meets this.
        return pool && pool->GetAntiMatter() <= kDepletedAntiMatter;
    }
    case TimeElapsed:
        // Met as soon as the time is reached: 10 seconds ends at exactly 10.
        return condition.time.GetValueForLevel(buff.level) <= buff.ElapsedSinceStart();
    case DamageTaken:
        return IsDamageTaken(condition, buff);
    case EnterHyperspace:
        return buff.hasEnteredHyperspace;
    case ExitHyperspace:
        return buff.hasExitedHyperspace;
    case OutOfRange:
        return IsOutOfRange(buff);
    case NoTarget:
        return !buff.target;
    // The need is rounded down, so 2.7 is met by 2 lost fighters, and a need from 0 up to 1 is met
    // with none lost.
    case FightersKilled:
        return static_cast<float>(buff.fightersKilled) >=
               std::floor(condition.fightersKilled.GetValueForLevel(buff.level));
    case FirstSpawnerNoLongerHasBuff:
        return SpawnerLacksBuff(buff.firstSpawner, condition);
    case LastSpawnerNoLongerHasBuff:
        return SpawnerLacksBuff(buff.lastSpawner, condition);
    case OwnerChanged:
        // Compares the holder's current player with the one recorded at spawn. A missing holder
        // gives null, which differs from any recorded player.
        return (buff.owner ? GetEntityPlayer(*buff.owner) : nullptr) != buff.playerOwnerOnSpawn;
    case OwnerIsFriendlyToFirstSpawner: {
        // Friendliness is judged from the first spawner's player toward the holder's owner;
        // without that player the buff ends.
        const PlayerQueries* player = GetPlayerQueries(buff.firstSpawnerPlayer);
        return !player || player->IsFriendlyToPlayerIndex(OwnerIndexOf(buff.owner));
    }
    case ResearchNotMet: {
        const IPlayer* player = buff.firstSpawnerPlayer ? buff.firstSpawnerPlayer->GetIPlayer() : nullptr;
        // Here a missing player keeps the buff running, unlike in the case above.
        return player && !player->ArePrerequisitesMet(condition.researchPrerequisites, false, false);
    }
    case ShieldFailure:
        // Without a damage facet there are no shields to fail.
        if (const IDamage* damage = DamageOf(buff.owner))
            return damage->GetShieldFraction() < kFailedShieldFraction;
        return false;
    case TargetIsConstructed:
        // A missing target counts as constructed, while the update test below needs a target that
        // can be built.
        return !buff.target || IsConstructionDone(*buff.target);
    case TargetNoLongerActivelyBeingConstructed:
        return IsTargetNotActivelyConstructed(buff);
    case TargetConstructionCannotBeUpdated:
        return buff.target && buff.target->GetIBuildOverTime() && !CanConstructionProgress(*buff.target);
    case TargetOwnerIsNeutral:
        return OwnerIndexOf(buff.target) == -1;
    case TargetOwnerIsFriendly:
        return IsHolderFriendlyToTarget(buff);
    case TargetOwnerIsHostile: {
        const PlayerQueries* player = buff.owner ? GetOwnerQueries(*buff.owner) : nullptr;
        // Hostile means not friendly here. With a player and a target present, this is the
        // opposite of TargetOwnerIsFriendly; without a player both are met, and without a target
        // only this one is.
        return !player || !(buff.target && player->IsFriendlyToEntity(buff.target));
    }
    default:
        return false;
    }
}

} // namespace Tarv
