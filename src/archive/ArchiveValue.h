/*
 * Picks the archive operation for a value at compile time, from the value's static type alone.
 * Plain types go through a table that pairs each with a read and a write member function of
 * Archive, while texts and objects are picked by array type or base class. The overloads keep no
 * state and hand label and value on to the archive. Reads pass back the archive's bool; writes
 * return nothing. Two function objects at the end wrap the overload sets, so that a container can
 * take them as template arguments.
 */
#pragma once
// One overload set that reads or writes any single archived value by its
// type: numbers, colours and the other value types through their archive
// operation, text buffers and fixed strings with their capacity, one-line
// objects inline and records as nested blocks. Containers that archive their
// elements (rings, counted arrays, variants) use it so that one template
// serves every element type.

#include "archive/Archive.h"
#include "foundation/text/FixedString.h"

#include <concepts>
#include <cstdint>
#include <string_view>

namespace Tarv {

// The archive operations of each plain value type.
template <auto Read, auto Write>
struct ArchiveOperationPair {
    static constexpr auto read = Read;
    static constexpr auto write = Write;
};
// Left undefined, so a type without a specialisation makes PlainArchiveValue false instead of
// stopping the build, and can still match another overload. Each operation named below must have a
// single signature, since an overloaded name cannot be deduced as an auto argument.
template <class T>
struct ArchiveOperations;
template <>
struct ArchiveOperations<int32_t> : ArchiveOperationPair<&Archive::ReadInt, &Archive::WriteInt> {};
template <>
struct ArchiveOperations<uint32_t> : ArchiveOperationPair<&Archive::ReadUInt, &Archive::WriteUInt> {};
template <>
struct ArchiveOperations<float> : ArchiveOperationPair<&Archive::ReadFloat, &Archive::WriteFloat> {};
template <>
struct ArchiveOperations<double> : ArchiveOperationPair<&Archive::ReadDouble, &Archive::WriteDouble> {};
template <>
struct ArchiveOperations<bool> : ArchiveOperationPair<&Archive::ReadBool, &Archive::WriteBool> {};
template <>
struct ArchiveOperations<Color> : ArchiveOperationPair<&Archive::ReadColor, &Archive::WriteColor> {};
template <>
struct ArchiveOperations<Vector3> : ArchiveOperationPair<&Archive::ReadVector3, &Archive::WriteVector3> {};
template <>
struct ArchiveOperations<Vector4> : ArchiveOperationPair<&Archive::ReadVector4, &Archive::WriteVector4> {};
template <>
struct ArchiveOperations<Matrix3> : ArchiveOperationPair<&Archive::ReadMatrix3, &Archive::WriteMatrix3> {};
template <>
struct ArchiveOperations<Matrix4> : ArchiveOperationPair<&Archive::ReadMatrix4, &Archive::WriteMatrix4> {};
template <>
struct ArchiveOperations<IntRect> : ArchiveOperationPair<&Archive::ReadRect, &Archive::WriteRect> {};
template <>
struct ArchiveOperations<IntSize> : ArchiveOperationPair<&Archive::ReadSize, &Archive::WriteSize> {};
template <>
struct ArchiveOperations<Point> : ArchiveOperationPair<&Archive::ReadPoint, &Archive::WritePoint> {};

template <class T>
concept PlainArchiveValue = requires { ArchiveOperations<T>::read; };

template <PlainArchiveValue T>
bool ReadValue(Archive& archive, std::u16string_view label, T& value)
{
    return (archive.*ArchiveOperations<T>::read)(label, value);
}
template <PlainArchiveValue T>
void WriteValue(Archive& archive, std::u16string_view label, const T& value)
{
    (archive.*ArchiveOperations<T>::write)(label, value);
}

// The array is taken by reference so that N comes from its type; a plain pointer does not match. N
// counts the terminator: a char16_t[32] takes at most 31 code units from a binary archive.
template <int32_t N>
bool ReadValue(Archive& archive, std::u16string_view label, char16_t (&text)[N])
{
    return archive.ReadString(label, text, N);
}
template <int32_t N>
void WriteValue(Archive& archive, std::u16string_view label, const char16_t (&text)[N])
{
    archive.WriteString(label, text, N);
}

template <int32_t N>
bool ReadValue(Archive& archive, std::u16string_view label, FixedString<N>& value)
{
    return ReadValue(archive, label, value.text);
}
template <int32_t N>
void WriteValue(Archive& archive, std::u16string_view label, const FixedString<N>& value)
{
    WriteValue(archive, label, value.text);
}

template <std::derived_from<Archivable> T>
bool ReadValue(Archive& archive, std::u16string_view label, T& value)
{
    return archive.ReadObject(label, value);
}
template <std::derived_from<Archivable> T>
void WriteValue(Archive& archive, std::u16string_view label, T& value)
{
    archive.WriteObject(label, value);
}

// A record of fixed layout (RecordLayout.h) in one call.
template <class T>
concept FixedLayout = std::derived_from<T, Archivable> && requires { T::Layout(); };

// Preferred to the plain Archivable overload because FixedLayout contains that constraint and adds
// to it. Layout() is looked up in the static type, so a subclass that adds fields needs its own,
// or it is archived by its base's list.
template <FixedLayout T>
bool ReadValue(Archive& archive, std::u16string_view label, T& value)
{
    return archive.ReadRecord(label, T::Layout(), value);
}
template <FixedLayout T>
void WriteValue(Archive& archive, std::u16string_view label, T& value)
{
    archive.WriteRecord(label, T::Layout(), value);
}

// Neither this constraint nor the Archivable one contains the other, so a type matching both would
// make the call ambiguous.
template <std::derived_from<SingleLineArchivable> T>
bool ReadValue(Archive& archive, std::u16string_view label, T& value)
{
    return archive.ReadInline(label, value);
}
template <std::derived_from<SingleLineArchivable> T>
void WriteValue(Archive& archive, std::u16string_view label, T& value)
{
    archive.WriteInline(label, value);
}

// The default element handlers of the archived containers.
struct ReadValueFunction {
    template <class T>
    bool operator()(Archive& archive, std::u16string_view label, T& value) const
    {
        return ReadValue(archive, label, value);
    }
};
struct WriteValueFunction {
    // T& also binds const elements, with T deduced as const. That works for plain values and texts
    // but not for objects, which are written through non-const references.
    template <class T>
    void operator()(Archive& archive, std::u16string_view label, T& value) const
    {
        WriteValue(archive, label, value);
    }
};

} // namespace Tarv
