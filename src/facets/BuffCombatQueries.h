#pragma once
// What combat reads of an entity's buffs and tells them. The buff container
// answers (facets/buffs/BuffCombatQueries.cpp), so the combat facets need
// not know it: an entity without a buff container answers a modifier sum
// of 0, a factor of 1, every flag clear and no sharer, and hears nothing.

#include "facets/BuffModifierTypes.h"

#include <cstdint>

namespace Tarv {

class DamageInfo;
class Entity;
enum class WeaponClassType : int32_t;

bool HasBuffContainer(const Entity& entity);
// Both parts of the modifier's sum added.
float GetBuffModifierSum(const Entity& entity, BuffEntityModifierType modifier);
// Which buff container answers the entity's modifier sums and how many
// times it has rebuilt them: while both stand, every sum is as it was, so
// an answer worked out from sums may be kept ({null, 0} without buffs).
struct BuffSumsStamp {
    const void* container = nullptr;
    uint64_t rebuilds = 0;
    bool operator==(const BuffSumsStamp&) const = default;
};
BuffSumsStamp GetBuffSumsStamp(const Entity& entity);
// The sum through the modifier rule: 1 + m for m >= 0, 1 / (1 - m) below.
float GetBuffModifierFactor(const Entity& entity, BuffEntityModifierType modifier);
bool HasBuffFlag(const Entity& entity, BuffEntityBoolModifierType flag);
// DisableWeaponsUltimate, phased out, or DisableWeapons without immunity;
// or a channelling buff running.
bool AreBuffWeaponsDisabled(const Entity& entity);
// DisableRegeneration without immunity, or phased out.
bool IsBuffRegenerationDisabled(const Entity& entity);
// CannotBeDamaged without CancelCannotBeDamaged.
bool IsBuffUndamageable(const Entity& entity);
// One of the entity's ability slots holds an ability that is not passive,
// is learnt, and has a cooldown at its level.
bool HasAbilityWithCooldown(const Entity& entity);
// The entity's antimatter and its maximum; hasPool false without a pool.
struct AntiMatterLevel {
    bool hasPool = false;
    float current = 0.0f;
    float maximum = 0.0f;
};
AntiMatterLevel GetAntiMatterLevel(const Entity& entity);
// The first spawner of the first buff whose definition shares damage;
// null when there is none.
Entity* GetBuffDamageSharer(const Entity& entity);

// The holder was dealt damage: its buffs' on-damaged actions, finish
// conditions and propagation (record: the damage may propagate).
void TellBuffsOfDamage(Entity& holder, Entity* source, float hullDamage, float shieldDamage, float amount,
                       bool record, const DamageInfo& damage);
// A volley of the holder's weapons hit: its weapon-passive buffs act on
// the target after the delay.
void TellBuffsOfWeaponFired(Entity& holder, WeaponClassType weaponClass, Entity* target, float delay);
// The holder died: its buffs' death actions, then every buff goes.
void TellBuffsOfDeath(Entity& holder, Entity* killer);

} // namespace Tarv
