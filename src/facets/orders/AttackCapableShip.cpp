/*
 * Decides in stages: the attacker facet must permit moving to attack, then a capital ship is
 * judged by CanEntityAttack alone and a frigate by its roles. Cargo and constructor ships are
 * refused before their roles are read.
 */
#include "facets/orders/AttackCapableShip.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/combat/IAttacker.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IModuleConstructor.h"

namespace Tarv {

namespace {

bool IsRoleAllowedInAttack(FrigateRoleType role, bool canAttack, const AttackAllowances& allowed)
{
    switch (role) {
    case FrigateRoleType::Scout:
        return allowed.scout;
    case FrigateRoleType::Light:
    case FrigateRoleType::Lrm:
    case FrigateRoleType::AntiFighter:
    case FrigateRoleType::Heavy:
    case FrigateRoleType::Support:
    case FrigateRoleType::Raider:
        return canAttack;
    case FrigateRoleType::AntiModule:
        return allowed.antiModule;
    // Accepted even when canAttack is false, though the caller has already required an attacker
    // facet with canMoveToAttack.
    case FrigateRoleType::Carrier:
        return true;
    case FrigateRoleType::Siege:
        return allowed.siege;
    case FrigateRoleType::AntiMine:
        return allowed.antiMine;
    default:
        return false;
    }
}

} // namespace

bool IsAttackCapableShip(const Entity& ship, const AttackAllowances& allowed)
{
    const IAttacker* attacker = ship.GetIAttacker();
    if (!attacker || !attacker->canMoveToAttack)
        return false;
    const bool canAttack = CanEntityAttack(&ship);
    if (ship.GetICapitalShip())
        return canAttack;
    const IFrigate* frigate = ship.GetIFrigate();
    if (!frigate || IsCargoOrConstructorShip(&ship))
        return false;
    // One accepted role is enough: with canAttack false and siege allowed, a frigate of roles
    // Light and Siege fails on Light and passes on Siege.
    for (const FrigateRoleType role : frigate->GetRoleTypes()) {
        if (IsRoleAllowedInAttack(role, canAttack, allowed))
            return true;
    }
    return false;
}

} // namespace Tarv
