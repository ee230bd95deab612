/*
 * Keeps the shared building switches and turns elapsed time into build progress.
 */
#include "facets/DebugBuildSwitches.h"

namespace Tarv {

DebugBuildSwitches& GetDebugBuildSwitches()
{
    static DebugBuildSwitches switches;
    return switches;
}

float GetBuildStep(float dt, float time)
{
    // The negated test also catches NaN; 0.5 of 10 seconds gives 0.05.
    return GetDebugBuildSwitches().instantBuildTimes || !(time > 0.0f) ? 1.0f : dt / time;
}

} // namespace Tarv
