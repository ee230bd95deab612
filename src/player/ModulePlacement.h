#pragma once
// Where a module goes around its planet when no person chose the spot: by
// its type, factories cluster with factories, defences stand by the
// modules they guard, jump blockers and mines face the planet's
// neighbours, and anything else finds room in the placement ring. The
// computer players, a module-building command, mine laying and galaxy
// generation ask it. Every draw is from the simulation stream, so every
// peer places the same module at the same spot.
//
// It sits with the planet predicates it judges neighbours by, below the
// galaxy and the computer players that call it.

#include "entity/model/DefinitionEnums.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;

namespace ModulePlacement {

// Always a position: the last strategy of every type cannot fail. The
// context entity, when given, is the module's prototype (its attack range
// spreads a defence) or, for a mine, the ability laying it.
void FindModulePosition(PlanetModuleRoleType type, int32_t owner, Entity& planet, GalaxyPosition& position,
                        float outerRadius, float innerRadius, Entity* context);
// For a module definition at the planet, with the planet's owner; the zero
// position for a body that is no planet.
GalaxyPosition FindModulePositionForDefinition(Entity& planet, EntityDefName& name);
// Moves the position to a free spot of the ring; false when there is none.
bool AdjustModulePosition(Entity& planet, EntityDefName& name, GalaxyPosition& position);
// The two above in turn.
bool FindAndAdjustModulePosition(Entity& planet, EntityDefName& name, GalaxyPosition& position);
// A mine's spot between the radii, clear by the extent; false when none.
bool FindMinePosition(Entity& planet, int32_t owner, float innerRadius, float outerRadius, float extent,
                      GalaxyPosition& position, Entity* context);

} // namespace ModulePlacement

} // namespace Tarv
