#pragma once
// One description of a record's fields for both directions. The record
// lists its fields once, in a template over the field visitor, and Read and
// Write instantiate it with the reader or the writer, so the two orders
// cannot drift apart:
//
//     template <class Fields>
//     void Transfer(Fields& fields)
//     {
//         fields(u"EmitRate", EmitRate);
//         fields.IntOrInvalid(u"ParticleFacing", ParticleFacing);
//         if constexpr (Fields::kReading)
//             AfterRead();
//     }

#include "archive/ArchiveValue.h"
#include "archive/EnumNameField.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class ArchiveFieldReader {
public:
    static constexpr bool kReading = true;

    explicit ArchiveFieldReader(Archive& archive) : archive_(archive) {}

    template <class T>
    void operator()(std::u16string_view label, T& value)
    {
        ReadValue(archive_, label, value);
    }
    // An int whose missing line reads as -1 instead of keeping the old value.
    void IntOrInvalid(std::u16string_view label, int32_t& value)
    {
        int32_t read = -1;
        archive_.ReadInt(label, read);
        value = read;
    }
    void EnumName(std::u16string_view label, EnumNames names, int32_t& value)
    {
        ReadEnumField(archive_, label, names, value);
    }

    Archive& GetArchive() { return archive_; }

private:
    Archive& archive_;
};

class ArchiveFieldWriter {
public:
    static constexpr bool kReading = false;

    explicit ArchiveFieldWriter(Archive& archive) : archive_(archive) {}

    template <class T>
    void operator()(std::u16string_view label, T& value)
    {
        WriteValue(archive_, label, value);
    }
    void IntOrInvalid(std::u16string_view label, int32_t& value) { archive_.WriteInt(label, value); }
    void EnumName(std::u16string_view label, EnumNames names, int32_t& value)
    {
        WriteEnumField(archive_, label, names, value);
    }

    Archive& GetArchive() { return archive_; }

private:
    Archive& archive_;
};

// Implements a base's pair of hooks for the fields of a subclass,
//     virtual void ReadOwnFields(ArchiveFieldReader&) = 0;
//     virtual void WriteOwnFields(ArchiveFieldWriter&) = 0;
// with the subclass's one public template TransferOwnFields(Fields&).
template <class Derived, class Base>
class OwnFieldsTransfer : public Base {
public:
    using Base::Base;

protected:
    void ReadOwnFields(ArchiveFieldReader& fields) override
    {
        static_cast<Derived&>(*this).TransferOwnFields(fields);
    }
    void WriteOwnFields(ArchiveFieldWriter& fields) override
    {
        static_cast<Derived&>(*this).TransferOwnFields(fields);
    }
};

} // namespace Tarv
