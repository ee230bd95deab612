/*
 * Fills a command's fields from an archive and answers whether the command may go on to be
 * executed.
 */
#include "game/commands/Command.h"

#include "archive/Archive.h"
#include "foundation/ErrorReport.h"
#include "game/commands/CommandIds.h"

namespace Tarv {

bool ReadCommandFields(Command& command, Archive& archive)
{
    command.Read(archive);
    // The range check is asked only after a clean read, never of half-read fields.
    if (archive.ReadCleanly() && command.FieldsAreValid())
        return true;
    ReportError(u"A %s command could not be read whole or holds values out of range: it is dropped.\n",
                GetCommandName(command.commandId));
    return false;
}

} // namespace Tarv
