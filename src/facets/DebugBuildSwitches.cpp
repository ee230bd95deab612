#include "facets/DebugBuildSwitches.h"

namespace Tarv {

DebugBuildSwitches& GetDebugBuildSwitches()
{
    static DebugBuildSwitches switches;
    return switches;
}

} // namespace Tarv
