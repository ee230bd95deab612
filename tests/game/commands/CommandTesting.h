#pragma once
// What the command tests share: a command's fields as the bytes the bit
// stream carries (two commands of one class hold equal fields exactly when
// these are equal), and commands carried through every archive.

#include "archive/BitStreamArchive.h"
#include "archive/FileArchiveSystem.h"
#include "foundation/containers/DynamicVector.h"
#include "game/commands/Command.h"
#include "game/commands/CommandFactory.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarv::TestKit {

// The entries of a pending list, oldest first.
template <class T>
std::vector<T> Entries(const DynamicVector<T>& changes)
{
    return std::vector<T>(changes.Data(), changes.Data() + changes.Count());
}

inline std::string FieldBytes(Command& command)
{
    BitStreamArchive stream;
    command.Write(stream);
    return std::string(reinterpret_cast<const char*>(stream.Buffer()), static_cast<size_t>(stream.SentLength()));
}

// The command written into a bit stream and read back into a new one of
// its id; null when the read refused it.
inline std::unique_ptr<Command> ThroughBitStream(Command& command)
{
    BitStreamArchive writer;
    command.Write(writer);
    BitStreamArchive reader(writer.SentLength(), writer.Buffer());
    return ReadCommand(command.commandId, reader);
}

// What the writer writes under "command" in a text or binary file archive,
// read back as the fields of a new command of the id; null when the read
// refused it.
inline std::unique_ptr<Command> ReadThroughFile(Archivable& writer, int32_t commandId, bool binary)
{
    const ScratchFolder scratch;
    const std::u16string path = scratch.WideFile(binary ? "command.bin" : "command.txt");
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path, true, binary);
    if (!archive)
        return nullptr;
    archive->WriteObject(u"command", writer);
    if (!files.Close(archive))
        return nullptr;
    archive = files.OpenForRead(path, true);
    if (!archive)
        return nullptr;
    std::unique_ptr<Command> read = CreateCommand(commandId);
    class Fields final : public Archivable {
    public:
        explicit Fields(Command& target) : target_(target) {}
        void Read(Archive& source) override { ok = ReadCommandFields(target_, source); }
        void Write(Archive&) override {}
        bool ok = false;

    private:
        Command& target_;
    } fields(*read);
    archive->ReadObject(u"command", fields);
    const bool clean = files.CloseRead(archive).ReadCleanly();
    return fields.ok && clean ? std::move(read) : nullptr;
}

inline std::unique_ptr<Command> ThroughFile(Command& command, bool binary)
{
    return ReadThroughFile(command, command.commandId, binary);
}

} // namespace Tarv::TestKit
