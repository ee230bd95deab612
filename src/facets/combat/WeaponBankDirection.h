#pragma once
// The side a weapon bank faces, in an entity's orientation (rows right,
// up, forward): FRONT forward, BACK backward, LEFT and RIGHT along the
// right axis.

#include "entity/model/DefinitionEnums.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"

namespace Tarv {

// The zero vector for a value that is no bank.
Vector3 GetWeaponBankDirection(WeaponBank bank, const GalaxyBasis& basis);

} // namespace Tarv
