#pragma once
// The field forms of definition and saved-state records, and the one way a
// record lists its fields. A record derives from ArchivedRecord and names
// its fields once, in file order, in a private template:
//
//     template <class Fields>
//     void ArchiveFields(Fields& fields)
//     {
//         fields(hudDefinition);                         // a part, its fields inline
//         fields(u"defaultCohesionRange", cohesion);     // one value; enumerations by name
//         fields(u"meshNameCount", u"meshName", meshes); // an array with its count first
//     }
//
// The same list is run by a reader and by a writer, so Read and Write cannot
// drift apart, and adding a part is one line.
//
// Arrays by container: FixedVector is a counted array (the capacity bounds
// the count; the surplus is read and dropped), FixedArray a fixed table
// (written with its full capacity as the count), DynamicVector a growable
// array and List a pooled list of nested items. Reading stops early only
// where the stored items run out, so a damaged count costs no more than the
// data that is really there.

#include "archive/ArchiveValue.h"
#include "archive/CountedArrayField.h"
#include "entity/EnumField.h"
#include "foundation/DynamicVector.h"
#include "foundation/FixedArray.h"
#include "foundation/FixedVector.h"
#include "foundation/List.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace Tarv {

template <class T>
bool ReadField(Archive& archive, std::u16string_view label, T& value)
{
    if constexpr (NamedEnum<T>)
        return ReadEnumField(archive, label, value);
    else
        return ReadValue(archive, label, value);
}
template <class T>
void WriteField(Archive& archive, std::u16string_view label, T& value)
{
    if constexpr (NamedEnum<T>)
        WriteEnumField(archive, label, value);
    else
        WriteValue(archive, label, value);
}

struct ReadFieldFunction {
    template <class T>
    bool operator()(Archive& archive, std::u16string_view label, T& value) const
    {
        return ReadField(archive, label, value);
    }
};
struct WriteFieldFunction {
    template <class T>
    void operator()(Archive& archive, std::u16string_view label, T& value) const
    {
        WriteField(archive, label, value);
    }
};

// Every array form is written as its count (a fixed table's is its
// capacity) followed by its items.
template <class Container>
void WriteArrayField(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                     Container& items)
{
    archive.WriteInt(countLabel, items.Count());
    for (auto& item : items)
        WriteField(archive, itemLabel, item);
}

// Reads the count, then each item into the element `append` adds, for
// containers without a capacity.
template <class Append>
void ReadAppendedItems(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                       Append append)
{
    int32_t count = 0;
    archive.ReadInt(countLabel, count);
    const int32_t stored = CheckArchivedCount(countLabel, count, std::numeric_limits<int32_t>::max());
    for (int32_t i = 0; i < stored; ++i) {
        if (!KeepReadingItems(archive, i, 0, ReadField(archive, itemLabel, append())))
            break;
    }
}

// Counted arrays and enumeration vectors.
template <class T, int32_t N>
void ReadArrayField(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                    FixedVector<T, N>& vector)
{
    ReadCountedArrayField(archive, countLabel, itemLabel, vector, ReadFieldFunction{});
}

// Fixed tables: the stored items fill the table from its first element;
// elements past them keep their values.
template <class T, int32_t N>
void ReadArrayField(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                    FixedArray<T, N>& table)
{
    int32_t count = 0;
    archive.ReadInt(countLabel, count);
    const int32_t stored = CheckArchivedCount(countLabel, count, N);
    for (int32_t i = 0; i < stored; ++i) {
        T dropped{};
        const bool itemRead = ReadField(archive, itemLabel, i < N ? table[i] : dropped);
        if (!KeepReadingItems(archive, i, N, itemRead))
            break;
    }
}

// Growable arrays end with exactly the stored items.
template <class T, int32_t Flag>
void ReadArrayField(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                    DynamicVector<T, Flag>& vector)
{
    vector.Clear();
    ReadAppendedItems(archive, countLabel, itemLabel, [&]() -> T& { return vector.PushBack(); });
}

// Pooled lists: clearing gives every node back to the list kind's pool.
template <class T, class Factory>
void ReadArrayField(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                    List<T, Factory>& list)
{
    list.Clear();
    ReadAppendedItems(archive, countLabel, itemLabel, [&]() -> T& { return *list.PushBack(T{}); });
}

// The two directions a record's field list runs in.
struct Reading {
    static void Part(Archive& archive, Archivable& part) { part.Read(archive); }
    template <class T>
    static void Field(Archive& archive, std::u16string_view label, T& field)
    {
        ReadField(archive, label, field);
    }
    template <class Container>
    static void Array(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                      Container& items)
    {
        ReadArrayField(archive, countLabel, itemLabel, items);
    }
};
struct Writing {
    static void Part(Archive& archive, Archivable& part) { part.Write(archive); }
    template <class T>
    static void Field(Archive& archive, std::u16string_view label, T& field)
    {
        WriteField(archive, label, field);
    }
    template <class Container>
    static void Array(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                      Container& items)
    {
        WriteArrayField(archive, countLabel, itemLabel, items);
    }
};

// Runs a record's field list against an archive in one direction: a part
// (its fields inline), a labelled field, or an array with its count label.
template <class Direction>
class FieldVisitor {
public:
    explicit FieldVisitor(Archive& archive) : archive_(archive) {}

    Archive& GetArchive() const { return archive_; }
    void operator()(Archivable& part) const { Direction::Part(archive_, part); }
    template <class T>
    void operator()(std::u16string_view label, T& field) const
    {
        Direction::Field(archive_, label, field);
    }
    template <class Container>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, Container& items) const
    {
        Direction::Array(archive_, countLabel, itemLabel, items);
    }

private:
    Archive& archive_;
};

using FieldReader = FieldVisitor<Reading>;
using FieldWriter = FieldVisitor<Writing>;

// Read and Write of a record that lists its fields in
// `template <class Fields> void ArchiveFields(Fields&)` (which may be
// private: records befriend ArchivedRecord).
template <class Self, class Base = Archivable>
class ArchivedRecord : public Base {
public:
    void Read(Archive& archive) override
    {
        FieldReader fields(archive);
        static_cast<Self*>(this)->ArchiveFields(fields);
    }
    void Write(Archive& archive) override
    {
        FieldWriter fields(archive);
        static_cast<Self*>(this)->ArchiveFields(fields);
    }
};

// Read and Write of a record that stores nothing (part-less definitions).
template <class Base = Archivable>
class EmptyRecord : public Base {
public:
    void Read(Archive&) override {}
    void Write(Archive&) override {}
};

} // namespace Tarv
