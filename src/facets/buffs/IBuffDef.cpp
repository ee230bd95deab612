/*
 * Makes the archive reading and writing of buff definitions, and prints a message for each action
 * list longer than a running buff has room for, without shortening it.
 */
#include "facets/buffs/IBuffDef.h"

#include "foundation/ErrorReport.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IBuffDef)

void IBuffDef::ReportActionsBeyondRoom() const
{
    if (instantActions.Count() > kMaxInstantActions)
        PrintMessage(u"Too many instant actions (%d). Can only support %d\n", instantActions.Count(),
                     kMaxInstantActions);
    if (periodicActions.Count() > kMaxPeriodicActions)
        PrintMessage(u"Too many periodic actions (%d). Can only support %d\n", periodicActions.Count(),
                     kMaxPeriodicActions);
}

} // namespace Tarv
