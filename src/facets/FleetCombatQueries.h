#pragma once
// What combat asks of fleets: the fleet facets answer it
// (facets/orders/FleetCombatQueries.cpp), so that an attacker keeps to its
// fleet without depending on the orders' facets.

namespace Tarv {

class Entity;

// A ship that follows a fleet's leader fights within the fleet's cohesion
// range: 2500 for None, 5000 for Near, 7500 for Far, -1 for any other
// value. False for a ship in no fleet and for the leader, whose own setting
// holds.
bool GetFleetCohesionDistance(const Entity& ship, float& distance);

} // namespace Tarv
