/*
 * Answers questions about an entity's buffs, abilities and antimatter by asking the entity for the
 * matching interface and forwarding to it. An entity without that interface is an ordinary case:
 * flags come back false, sums 0 and the damage sharer null, while news of damage, weapon fire and
 * death is dropped. The tests for disabled weapons and regeneration fetch the container once and
 * combine several of its flags.
 */
#include "facets/BuffCombatQueries.h"

#include "entity/model/Entity.h"
#include "foundation/math/FloatMath.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"

namespace Tarv {

bool HasBuffContainer(const Entity& entity)
{
    return entity.GetIBuffContainer() != nullptr;
}

float GetBuffModifierSum(const Entity& entity, BuffEntityModifierType modifier)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs ? buffs->GetModifierSum(modifier) : 0.0f;
}

// Pairs the container's address with its count of modifier rebuilds, so a stamp differs once the
// sums are rebuilt or another container answers.
BuffSumsStamp GetBuffSumsStamp(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs ? BuffSumsStamp{buffs, buffs->ModifierRebuilds()} : BuffSumsStamp{};
}

float GetBuffModifierFactor(const Entity& entity, BuffEntityModifierType modifier)
{
    return ModifierFactor(GetBuffModifierSum(entity, modifier));
}

bool HasBuffFlag(const Entity& entity, BuffEntityBoolModifierType flag)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    return buffs && buffs->HasBoolModifier(flag);
}

bool AreBuffWeaponsDisabled(const Entity& entity)
{
    using enum BuffEntityBoolModifierType;
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    if (!buffs)
        return false;
    // Immunity cancels the plain disable alone: with DisableWeapons and ImmuneToNonUltimateDisable
    // both set the weapons still work, but adding DisableWeaponsUltimate, phasing out or an active
    // channelling buff stops them regardless.
    return buffs->HasBoolModifier(DisableWeaponsUltimate) || buffs->IsPhasedOut() ||
           (buffs->HasBoolModifier(DisableWeapons) && !buffs->HasBoolModifier(ImmuneToNonUltimateDisable)) ||
           buffs->HasActiveChannellingBuff();
}

bool IsBuffRegenerationDisabled(const Entity& entity)
{
    using enum BuffEntityBoolModifierType;
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    if (!buffs)
        return false;
    // Phasing out stops regeneration even for an immune holder; unlike the weapon test,
    // channelling does not count here.
    return (buffs->HasBoolModifier(DisableRegeneration) && !buffs->HasBoolModifier(ImmuneToNonUltimateDisable)) ||
           buffs->IsPhasedOut();
}

// One cancelling flag outweighs the protection, however many buffs grant it.
bool IsBuffUndamageable(const Entity& entity)
{
    using enum BuffEntityBoolModifierType;
    return HasBuffFlag(entity, CannotBeDamaged) && !HasBuffFlag(entity, CancelCannotBeDamaged);
}

bool HasAbilityWithCooldown(const Entity& entity)
{
    // The definition is tested before its cost type is read, as it may be null. A level of -1
    // fails the test, so such an ability does not count even with a cooldown running.
    return AnyHeldAbility(entity, [](const IAbility& ability) {
        return ability.Definition() && ability.Definition()->useCostType != UseCostType::Passive &&
               ability.GetLevel(false) >= 0 && ability.GetCooldownTime() > 0.0f;
    });
}

AntiMatterLevel GetAntiMatterLevel(const Entity& entity)
{
    const IAntiMatterPool* pool = entity.GetIAntiMatterPool();
    if (!pool)
        return {};
    // The leading true marks that a pool exists, even one holding 0 antimatter.
    return {true, pool->GetAntiMatter(), pool->GetMaxAntiMatter()};
}

// Follows the sharing buff's entity to its IBuff and answers that buff's first spawner; a gap at
// any step gives null, so callers must test the result.
Entity* GetBuffDamageSharer(const Entity& entity)
{
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    Entity* sharing = buffs ? buffs->FindBuffWithEntityModifier(BuffEntityModifierType::DamageSharing) : nullptr;
    const IBuff* buff = sharing ? sharing->GetIBuff() : nullptr;
    return buff ? buff->firstSpawner : nullptr;
}

void TellBuffsOfDamage(Entity& holder, Entity* source, float hullDamage, float shieldDamage, float amount,
                       bool record, const DamageInfo& damage)
{
    if (IBuffContainer* buffs = holder.GetIBuffContainer())
        buffs->OnDamageTaken(source, hullDamage, shieldDamage, amount, record, damage);
}

void TellBuffsOfWeaponFired(Entity& holder, WeaponClassType weaponClass, Entity* target, float delay)
{
    if (IBuffContainer* buffs = holder.GetIBuffContainer())
        buffs->OnWeaponFired(weaponClass, target, delay);
}

void TellBuffsOfDeath(Entity& holder, Entity* killer)
{
    if (IBuffContainer* buffs = holder.GetIBuffContainer())
        buffs->OnOwnerDeath(killer);
}

} // namespace Tarv
