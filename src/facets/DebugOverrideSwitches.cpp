/*
 * A change made through the returned reference is seen by every caller.
 */
#include "facets/DebugOverrideSwitches.h"

namespace Tarv {

DebugOverrideSwitches& GetDebugOverrideSwitches()
{
    static DebugOverrideSwitches switches;
    return switches;
}

} // namespace Tarv
