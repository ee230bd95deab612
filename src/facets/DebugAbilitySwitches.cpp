/*
 * One switches object, built on first call, is shared by reference.
 */
#include "facets/DebugAbilitySwitches.h"

namespace Tarv {

DebugAbilitySwitches& GetDebugAbilitySwitches()
{
    static DebugAbilitySwitches switches;
    return switches;
}

} // namespace Tarv
