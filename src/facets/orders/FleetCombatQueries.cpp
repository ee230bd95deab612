/*
 * Looks up the distance for the cohesion range of a follower's fleet; a ship without a fleet, or
 * leading one, gets false and its distance argument stays untouched.
 */
#include "facets/FleetCombatQueries.h"

#include "entity/model/Entity.h"
#include "facets/orders/IFleet.h"

namespace Tarv {

bool GetFleetCohesionDistance(const Entity& ship, float& distance)
{
    const IFleetMember* member = ship.GetIFleetMember();
    const Entity* fleetEntity = member ? member->GetFleet() : nullptr;
    const IFleet* fleet = fleetEntity ? fleetEntity->GetIFleet() : nullptr;
    if (!fleet || fleet->GetLeader() == &ship)
        return false;
    switch (fleet->cohesionRange) {
    case CohesionRangeType::None: distance = 2500.0f; break;
    case CohesionRangeType::Near: distance = 5000.0f; break;
    case CohesionRangeType::Far: distance = 7500.0f; break;
    // The result is still true here, so callers must check for a negative distance.
    default: distance = -1.0f; break;
    }
    return true;
}

} // namespace Tarv
