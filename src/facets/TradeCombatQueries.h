#pragma once
// What combat and abilities ask of trade ports, refineries and cargo
// ships: the trade facets answer it (facets/trade/TradeCombatQueries.cpp),
// so that target filters reach a port's cargo ships and a refinery's
// extractors without depending on the trade facets themselves.

#include "foundation/containers/ListKinds.h"

namespace Tarv {

class Entity;

// Whether the entity is a cargo ship (its definition names a cargo type).
bool IsCargoShip(const Entity& entity);
// A cargo ship whose home is the acting entity.
bool IsLinkedCargoShip(const Entity& target, const Entity* acting);
// Appends the cargo ships of the entity's trade port, then the extractors
// of its refinery; nothing for an entity with neither.
void CollectTradeLinkedTargets(const Entity& source, EntityList& out);

} // namespace Tarv
