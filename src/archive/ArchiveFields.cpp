/*
 * Holds the single instantiation of the common field templates, and the reader and writer members
 * that need no template.
 */
#include "archive/ArchiveFields.h"

namespace Tarv {

TARV_ARCHIVE_COMMON_FIELDS(template)

void FieldReader::IntOrInvalid(std::u16string_view label, int32_t& value) const
{
    // A missing label or a stopped reader leaves this -1 untouched.
    int32_t read = -1;
    (*this)(label, read);
    value = read;
}

void FieldReader::EnumName(std::u16string_view label, EnumNames names, int32_t& value) const
{
    // This bypasses operator(), so it must check for failure itself.
    if (!Stopped())
        ReadEnumField(archive_, label, names, value);
}

void FieldWriter::IntOrInvalid(std::u16string_view label, int32_t& value) const { archive_.WriteInt(label, value); }

void FieldWriter::EnumName(std::u16string_view label, EnumNames names, int32_t& value) const
{
    WriteEnumField(archive_, label, names, value);
}

} // namespace Tarv
