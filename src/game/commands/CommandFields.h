#pragma once
// What the command classes share in describing their fields: the class
// base that sets the id, the fields the bit stream packs into fewer bits,
// and the ranges a field read from another peer must lie in.

#include "archive/ArchiveFields.h"
#include "game/commands/Command.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/CommandIds.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

// A command class that lists its fields once (ArchivedRecord) and takes
// its id from the template.
template <class Self, CommandId Id>
class CommandOf : public ArchivedRecord<Self, Command> {
public:
    static constexpr CommandId kId = Id;

protected:
    CommandOf() : ArchivedRecord<Self, Command>(static_cast<int32_t>(Id)) {}
};

// The normal players' indices, 0 to 9.
constexpr int32_t kCommandPlayerCount = 10;

constexpr bool IsPlayerIndex(int32_t index)
{
    return index >= 0 && index < kCommandPlayerCount;
}
constexpr bool IsPlayerIndexOrNone(int32_t index)
{
    return index == -1 || IsPlayerIndex(index);
}

// An int the bit stream packs into `bitCount` bits; the file archives
// store a plain int.
template <class Fields>
void ArchiveBits(Fields& fields, std::u16string_view label, int32_t& value, int32_t bitCount)
{
    if constexpr (Fields::kReading)
        fields.GetArchive().ReadBits(label, value, bitCount);
    else
        fields.GetArchive().WriteBits(label, value, bitCount);
}

// A player index in 4 bits: -1, no player, travels as 15 and reads back
// as -1.
template <class Fields>
void ArchivePlayerIndexBits(Fields& fields, std::u16string_view label, int32_t& value)
{
    constexpr int32_t kBits = 4;
    constexpr int32_t kNone = (1 << kBits) - 1;
    ArchiveBits(fields, label, value, kBits);
    if constexpr (Fields::kReading)
        if (value == kNone)
            value = -1;
}

// An id list at its place in a field list.
template <class Fields>
void ArchiveIdList(Fields& fields, std::u16string_view countLabel, std::u16string_view itemLabel,
                   CommandIdList& list)
{
    if constexpr (Fields::kReading)
        ReadIdList(fields.GetArchive(), countLabel, itemLabel, list);
    else
        WriteIdList(fields.GetArchive(), countLabel, itemLabel, list);
}

// A command whose only field is one id list: `List` holds it under the
// member name and the labels that command's wire form uses.
template <class Self, CommandId Id, class List>
class IdListCommand : public CommandOf<Self, Id>, public List {
public:
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveIdList(fields, List::kCountLabel, List::kItemLabel, List::Ids(*this));
    }
};

} // namespace Tarv
