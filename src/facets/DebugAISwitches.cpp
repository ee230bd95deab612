/*
 * Hands every caller the same switches object, built on first use.
 */
#include "facets/DebugAISwitches.h"

namespace Tarv {

DebugAISwitches& GetDebugAISwitches()
{
    static DebugAISwitches switches;
    return switches;
}

} // namespace Tarv
