#include "entity/model/Entity.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/IWeaponOwnerDefinition.h"

namespace Tarv {

namespace {

// A fighter whose weapons mostly hit very heavy armour is a bomber.
int32_t FighterTargetType(const Entity& fighter)
{
    const IWeaponOwner* weapons = fighter.GetIWeaponOwner();
    const bool bomber =
        weapons && weapons->GetWeaponOwnerDefinition().mainAttackType == AttackType::ANTIVERYHEAVY;
    return bomber ? 2 : 1;
}

} // namespace

int32_t GetHitTargetType(const Entity& entity)
{
    if (entity.GetIPlanetModule() || entity.GetISpaceMine() || entity.GetICapitalShip() || entity.GetIFrigate() ||
        entity.GetIStarBase())
        return 0;
    // A squad answers for its fighters.
    if (entity.GetISquad())
        return 1;
    if (entity.GetIFighter())
        return FighterTargetType(entity);
    return -1;
}

} // namespace Tarv
