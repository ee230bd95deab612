/*
 * Supplies the fallbacks for encodings with nothing better: bit-counted ints and fixed-layout
 * records become plain ints and objects, while both skips fail the archive.
 */
#include "archive/Archive.h"

namespace Tarv {

bool Archive::ReadBits(std::u16string_view label, int32_t& value, int32_t)
{
    return ReadInt(label, value);
}

bool Archive::SkipObject(std::u16string_view)
{
    NoteDamage(ReadDamage::SkippedBlock);
    // The error flag, not the damage count, is what makes a FieldReader stop asking.
    MarkError();
    return false;
}

bool Archive::SkipToLabel(std::initializer_list<std::u16string_view>)
{
    NoteDamage(ReadDamage::SkippedBlock);
    MarkError();
    return false;
}

bool Archive::ReadRecord(std::u16string_view label, const RecordLayout&, Archivable& record)
{
    return ReadObject(label, record);
}

void Archive::WriteRecord(std::u16string_view label, const RecordLayout&, Archivable& record)
{
    WriteObject(label, record);
}

void Archive::WriteBits(std::u16string_view label, const int32_t& value, int32_t)
{
    WriteInt(label, value);
}

} // namespace Tarv
