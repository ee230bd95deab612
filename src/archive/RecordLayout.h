#pragma once
// Records of fixed layout: records made only of plain numbers (ints,
// floats, bools, vectors, colours) in a fixed order, such as a mesh's
// vertices and triangles, which a file holds by the hundred thousand.
//
// Such a record still names its fields once, in its ArchiveFields. Its
// layout (each field's label, kind and place in the record) is taken from
// that list once, and an archive reads or writes the whole record in one
// call from it (Archive::ReadRecord, WriteRecord): the binary encoding
// moves its bytes in one piece, the text encoding compares each label as
// the bytes a line holds. Either does exactly what reading and writing the
// fields one by one does, which is what an archive without a way of its
// own does.

#include "archive/ArchiveFields.h"
#include "foundation/math/Color.h"
#include "foundation/math/Vector3.h"
#include "foundation/math/Vector4.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Tarv {

enum class LayoutKind : uint8_t { Int, UInt, Float, Bool, Vector3, Vector4, Color };

template <class T>
constexpr LayoutKind LayoutKindOf()
{
    if constexpr (std::is_same_v<T, int32_t>)
        return LayoutKind::Int;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return LayoutKind::UInt;
    else if constexpr (std::is_same_v<T, float>)
        return LayoutKind::Float;
    else if constexpr (std::is_same_v<T, bool>)
        return LayoutKind::Bool;
    else if constexpr (std::is_same_v<T, Vector3>)
        return LayoutKind::Vector3;
    else if constexpr (std::is_same_v<T, Vector4>)
        return LayoutKind::Vector4;
    else {
        static_assert(std::is_same_v<T, Color>, "a record of fixed layout holds plain numbers only");
        return LayoutKind::Color;
    }
}

// The bytes of each kind in the binary encoding.
constexpr size_t BinarySizeOf(LayoutKind kind)
{
    switch (kind) {
    case LayoutKind::Bool:
        return 1;
    case LayoutKind::Vector3:
        return 12;
    case LayoutKind::Vector4:
    case LayoutKind::Color:
        return 16;
    default:
        return 4;
    }
}

struct LayoutField {
    // The labels of an ASCII label this long or shorter are kept narrow.
    static constexpr size_t kNarrowBytes = 32;

    std::u16string_view label; // of static storage: the record's own list names it
    LayoutKind kind = LayoutKind::Int;
    uint32_t offset = 0; // from the record's Archivable base
    // The label's bytes as a text line holds them, zero-padded; empty
    // (narrowSize 0) when it is not plain ASCII or longer than the room.
    std::array<char, kNarrowBytes> narrow{};
    uint32_t narrowSize = 0;
};

struct RecordLayout {
    static constexpr int32_t kMostFields = 16;

    std::array<LayoutField, kMostFields> fields{};
    int32_t count = 0;
    size_t binarySize = 0;
    bool narrowLabels = true; // every label has its narrow bytes
    bool onlyFloats = true;   // every field is made of floats
    // What the record's list does after its fields are read.
    void (*finishRead)(Archivable& record) = nullptr;

    const LayoutField* begin() const { return fields.data(); }
    const LayoutField* end() const { return fields.data() + count; }

    template <class T>
    void Add(std::u16string_view label, const Archivable& record, const T& member)
    {
        LayoutField& field = fields.at(static_cast<size_t>(count++));
        field.label = label;
        field.kind = LayoutKindOf<T>();
        field.offset = static_cast<uint32_t>(reinterpret_cast<const char*>(&member) -
                                             reinterpret_cast<const char*>(&record));
        binarySize += BinarySizeOf(field.kind);
        onlyFloats = onlyFloats && field.kind != LayoutKind::Int && field.kind != LayoutKind::UInt &&
                     field.kind != LayoutKind::Bool;
        bool ascii = label.size() <= LayoutField::kNarrowBytes;
        for (const char16_t unit : label)
            ascii = ascii && unit > u' ' && unit < 0x7f;
        if (!ascii) {
            narrowLabels = false;
            return;
        }
        for (size_t i = 0; i < label.size(); ++i)
            field.narrow[i] = static_cast<char>(label[i]);
        field.narrowSize = static_cast<uint32_t>(label.size());
    }
};

// The field visitors that take a layout from a record's list, and that run
// what the list does after reading (its `if constexpr (Fields::kReading)`
// part) without reading anything.
class LayoutRecorder {
public:
    static constexpr bool kReading = false;

    LayoutRecorder(RecordLayout& layout, const Archivable& record) : layout_(layout), record_(record) {}

    template <class T>
    void operator()(std::u16string_view label, T& value) const
    {
        layout_.Add(label, record_, value);
    }

private:
    RecordLayout& layout_;
    const Archivable& record_;
};

class ReadFinisher {
public:
    static constexpr bool kReading = true;

    template <class T>
    void operator()(std::u16string_view, T&) const
    {
    }
};

// Read and Write of a record of fixed layout that lists its fields in
// `template <class Fields> void ArchiveFields(Fields&)`; the record
// befriends ArchivedRecord<Self> as any other. Archives given the record
// as a value read and write it through its layout.
template <class Self>
class FixedLayoutRecord : public ArchivedRecord<Self> {
public:
    static const RecordLayout& Layout()
    {
        static const RecordLayout layout = MakeLayout();
        return layout;
    }

private:
    using Record = ArchivedRecord<Self>;

    static RecordLayout MakeLayout()
    {
        Self prototype{};
        RecordLayout layout;
        LayoutRecorder recorder(layout, prototype);
        Record::VisitFields(prototype, recorder);
        layout.finishRead = [](Archivable& record) {
            ReadFinisher finisher;
            Record::VisitFields(static_cast<Self&>(record), finisher);
        };
        return layout;
    }
};

} // namespace Tarv
