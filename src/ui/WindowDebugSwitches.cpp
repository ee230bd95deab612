/*
 * Creates the one shared set of switches on first use.
 */
#include "ui/WindowDebugSwitches.h"

namespace Tarv {

WindowDebugSwitches& GetWindowDebugSwitches()
{
    static WindowDebugSwitches switches;
    return switches;
}

} // namespace Tarv
