/*
 * Keeps the program's one set of reservation switches, built on first use.
 */
#include "facets/PendingValue.h"

namespace Tarv {

LocalReservationSwitches& GetLocalReservationSwitches()
{
    static LocalReservationSwitches switches;
    return switches;
}

} // namespace Tarv
