#pragma once
// The side a weapon bank faces, in an entity's orientation (rows right,
// up, forward): FRONT forward, BACK backward, LEFT and RIGHT along the
// right axis.

#include "entity/DefinitionEnums.h"
#include "foundation/GalaxyBasis.h"
#include "foundation/Vector3.h"

namespace Tarv {

// The zero vector for a value that is no bank.
Vector3 GetWeaponBankDirection(WeaponBank bank, const GalaxyBasis& basis);

} // namespace Tarv
