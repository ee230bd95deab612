#pragma once
// A weapon entity takes all of its data from its owner's weapon-owner
// definition, so its own definition has no parts: a weapon definition file
// holds only its "entityType".

#include "entity/model/EntityDef.h"

namespace Tarv {

class WeaponDef final : public EmptyRecord<EntityDef> {};

} // namespace Tarv
