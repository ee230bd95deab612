/*
 * Tests the shared game tick for a multiple of kPeriod, zero included.
 */
#include "galaxy/systems/PeriodicSystems.h"

#include "foundation/GameClock.h"

namespace Tarv {

bool PeriodicEntitySystem::IsDue()
{
    return GetGameTick() % kPeriod == 0;
}

} // namespace Tarv
