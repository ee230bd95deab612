// One step of a running buff's over-time actions. Rates are per second and
// scaled by the step; the first step of a buff is 0 s long.

#include "entity/model/Entity.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffDamage.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "facets/buffs/BuffPlanetActions.h"
#include "facets/buffs/IAntiMatterPool.h"

#include <algorithm>

namespace Tarv {

namespace {

// Passes the buff's first spawner with every hit, so holder, target and drain damage in this file
// all name the same entity.
void DealOverTimeDamage(Entity* victim, const BuffOverTimeContext& context, DamageAffectType affect,
                        DamageType type, float amount, bool shared)
{
    DealAbilityDamage(victim, context.firstSpawner, affect, type, amount, shared);
}

// Takes antimatter from the holder and, if asked, deals damage in proportion to what could be
// drained. A holder without a pool is neither drained nor damaged. With a drain of 10 and damage
// of 20 per second, a 0.5 s step wants 5; if the pool holds 2, the share is 0.4 and the damage 20
// * 0.5 * 0.4 = 4.
void DrainHolderAntiMatter(const BuffOverTimeContext& context, const BuffOverTimeAction& action, bool damage)
{
    IAntiMatterPool* pool = AntiMatterPoolOf(context.holder);
    if (!pool)
        return;
    const float wanted = action.drainAntiMatterRate.GetValueForLevel(context.level) * context.seconds;
    // Capped at what the pool holds, so the drain cannot take it below 0.
    const float drained = std::min(wanted, pool->GetAntiMatter());
    pool->SetAntiMatter(pool->GetAntiMatter() - drained);
    if (!damage)
        return;
    // On the 0 s first step wanted is 0, and dividing would give 0 / 0. The share is then 0, so a
    // drain rate of 0 also means no damage.
    const float share = wanted > 0.0f ? drained / wanted : 0.0f;
    // Hull and energy are fixed here because the archive reads no affect or damage type for this
    // action type.
    DealOverTimeDamage(context.holder, context, DamageAffectType::AFFECTS_ONLY_HULL, DamageType::ENERGY,
                       action.damageRate.GetValueForLevel(context.level) * context.seconds * share,
                       action.isDamageShared);
}

} // namespace

void PerformOverTimeAction(const BuffOverTimeContext& context, const BuffOverTimeAction& action)
{
    using enum BuffOverTimeActionType;
    // Turns a per-second table into this step's amount: 12 per second over 0.25 s gives 3.
    const auto rate = [&context](const BuffLevelFloatTable& table) {
        return table.GetValueForLevel(context.level) * context.seconds;
    };
    switch (action.actionType) {
    case DoDamage:
    case DoDamageToTarget:
        // The two types read the same fields and differ only in who is hit: the buff's holder or
        // its target.
        DealOverTimeDamage(action.actionType == DoDamage ? context.holder : context.target, context,
                           action.damageAffectType, action.damageType, rate(action.damageRate),
                           action.isDamageShared);
        break;
    case DrainAntiMatter:
    case DrainAntiMatterAndDoDamage:
        DrainHolderAntiMatter(context, action, action.actionType == DrainAntiMatterAndDoDamage);
        break;
    case RestoreAntiMatter:
        if (IAntiMatterPool* pool = AntiMatterPoolOf(context.holder))
            pool->AddAntiMatter(rate(action.antiMatterRestoreRate));
        break;
    case RestoreShields:
        if (IDamage* damage = DamageOf(context.holder))
            damage->AddShieldPoints(rate(action.shieldRestoreRate));
        break;
    case RestoreHull:
        if (IDamage* damage = DamageOf(context.holder))
            damage->AddHullPoints(rate(action.hullRestoreRate));
        break;
    // The planet step is asked first and returns true for its own types even when the target is no
    // planet, so the delegate receives only types that neither this switch nor the planet step
    // handles.
    default:
        // Module construction, earnings, the pull of Magnetize and stolen
        // production belong to construction, players' economies and
        // combat; their steps join here as those systems are built.
        if (!PerformPlanetOverTimeAction(action, context))
            GetBuffActions().PerformDelegatedOverTimeAction(action, context);
        break;
    }
}

} // namespace Tarv
