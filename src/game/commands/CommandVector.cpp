/*
 * Holds an ordered list of commands that it owns, and archives it as a count and then the id,
 * sender and fields of each command. Reading lets in simulation commands only, and stops at the
 * first bad entry with damage noted in the archive; entries appended before it stay in the vector.
 */
#include "game/commands/CommandVector.h"

#include "archive/Archive.h"
#include "archive/CountedArrayField.h"
#include "foundation/ErrorReport.h"
#include "game/commands/CommandFactory.h"
#include "game/commands/CommandIds.h"

namespace Tarv {

void CommandVector::Append(std::unique_ptr<Command> command)
{
    // The capacity is at least doubled plus one when full (0, 1, 3, 7, 15), the one being what
    // gets an empty vector started.
    if (commands_.size() == commands_.capacity())
        commands_.reserve(commands_.capacity() * 2 + 1);
    commands_.push_back(std::move(command));
}

// Keeps the order and appends behind what the other vector holds. It must be a different vector,
// since Append may reallocate the storage being walked here.
void CommandVector::MoveAllTo(CommandVector& other)
{
    for (auto& command : commands_)
        other.Append(std::move(command));
    // The moved-from pointers are null and must not stay in the list.
    commands_.clear();
}

bool CommandVector::ReadEntry(Archive& archive)
{
    int32_t commandId = -1;
    int32_t sender = -1;
    archive.ReadInt(u"commandId", commandId);
    archive.ReadInt(u"senderPlayerIndex", sender);
    if (archive.HasError())
        return false;
    // Unknown ids have class -1 and are refused here too, so CreateCommand below cannot return
    // null. UPDATESIMULATION has class 0, so it cannot be nested in a list.
    if (GetRoutingClass(commandId) != 3) {
        ReportError(u"A command list holds the id %d, which is no simulation command: the list is refused.\n",
                    commandId);
        archive.NoteDamage(ReadDamage::UnreadableValue);
        return false;
    }
    std::unique_ptr<Command> command = CreateCommand(commandId);
    // The sender comes from the entry because the command's own Read does not archive it.
    command->senderPlayerIndex = sender;
    archive.ReadObject(u"command", *command);
    if (!command->FieldsAreValid()) {
        ReportError(u"A command list holds a %s command whose fields are out of range: the list is refused.\n",
                    GetCommandName(commandId));
        archive.NoteDamage(ReadDamage::UnreadableValue);
        return false;
    }
    if (archive.HasError())
        return false;
    Append(std::move(command));
    return true;
}

void CommandVector::Read(Archive& archive)
{
    int32_t count = 0;
    archive.ReadInt(u"commandCount", count);
    if (count > kMaxReadCount) {
        ReportCountAboveCapacity(u"commandCount", count, kMaxReadCount);
        archive.NoteDamage(ReadDamage::UnreadableValue);
        return;
    }
    const int32_t stored = CheckArchivedCount(archive, u"commandCount", count, kMaxReadCount);
    ReadListItems(archive, u"commandCount", stored, [&](int32_t) { return ReadEntry(archive); });
}

// The id must precede the object, as ReadEntry needs it to choose the class to create.
void CommandVector::Write(Archive& archive)
{
    archive.WriteInt(u"commandCount", Count());
    for (auto& command : commands_) {
        archive.WriteInt(u"commandId", command->commandId);
        archive.WriteInt(u"senderPlayerIndex", command->senderPlayerIndex);
        archive.WriteObject(u"command", *command);
    }
}

} // namespace Tarv
