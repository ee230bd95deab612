#pragma once
// The one way a record lists its fields. A record names its fields once, in
// file order, in a template over the field visitor; Read runs the list with
// a reader and Write with a writer, so the two orders cannot drift apart and
// adding a field is one line:
//
//     template <class Fields>
//     void ArchiveFields(Fields& fields)
//     {
//         fields(hudDefinition);                         // a part, its fields inline
//         fields(u"EmitRate", EmitRate);                 // one value, or a record as a nested block
//         fields(u"defaultCohesionRange", cohesion);     // a typed enumeration, by name
//         fields(u"meshNameCount", u"meshName", meshes); // an array with its count first
//         fields.IntOrInvalid(u"ParticleFacing", facing);
//         if constexpr (Fields::kReading)
//             AfterRead();                                // what the file does not hold
//     }
//
// A record derives from ArchivedRecord<Self, Base> (or, for hooks a base
// calls, OwnFieldsTransfer) and befriends it when its list is private.
//
// Arrays by container: FixedVector is a counted array (the capacity bounds
// the count; the surplus is read and dropped, see CountedArrayField.h),
// FixedArray a fixed table (written with its full capacity as the count;
// stored items fill it from the front; a missing count reads none, or the
// CountWhenMissing given), DynamicVector and List growable arrays. Every
// form ends with the items read: an item the archive cannot supply ends the
// array, reported, so a damaged count costs no more than the data that is
// really there. ItemsAs<Item> archives each element as an Item made from it
// (a vertex with the colour its file form carries, a name read through a
// wider buffer).
//
// Where a label is missing the value keeps what it had, except in the forms
// named for it: IntOrInvalid reads -1, and a typed enumeration reads Invalid
// (EnumNameField.h); EnumName, a plain int against a name table, keeps it.
//
// The same list gives the record's checksum and its dump (CheckSumFields.h);
// the marks it holds for them read and write as plain fields. Only a source
// that sums or dumps a record, or a list that names a summing rule, includes
// CheckSumFields.h: most that read or write a record do neither.

#include "archive/ArchiveValue.h"
#include "archive/CountedArrayField.h"
#include "archive/DroppedItemScope.h"
#include "archive/EnumNameField.h"
#include "foundation/ErrorReport.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/List.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Tarv {

class SumDump;
class SumFields;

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

// Archives each element of an array as an Item made from it.
template <class Item>
struct ItemsAs {};

// The count a fixed table reads when its count label is missing (0
// otherwise), for tables whose file form promises every entry.
struct CountWhenMissing {
    int32_t count;
};

template <class Container>
using ElementOf = std::remove_cvref_t<decltype(*std::declval<Container&>().begin())>;

// An element made from an item of another type: by conversion, or from
// the item's text.
template <class To, class From>
To ConvertItem(const From& from)
{
    if constexpr (requires { To(from); })
        return To(from);
    else
        return To(from.View());
}

// The text of a label array: a literal fills its array, so its length is
// the array's; a longer array, holding a shorter text, is counted.
template <size_t N>
constexpr std::u16string_view LiteralLabel(const char16_t (&label)[N])
{
    if constexpr (N >= 2) {
        if (label[N - 1] == u'\0' && label[N - 2] != u'\0')
            return {label, N - 1};
    }
    return std::u16string_view(label);
}

// The checksum's marks (CheckSumFields.h) as the reader and the writer take
// them: a field marked is read and written as any other, and what only the
// checksum and its dump use is passed over.
template <class Visitor>
class ArchiveFieldMarks {
public:
    static constexpr bool kSumming = false;

    // A label written as a literal is viewed with its array's length,
    // known as the code is compiled: a view made from the pointer counts
    // it character by character at every field read or written, and under
    // the sanitizers each character is checked and traced. A label in a
    // buffer is counted.
    template <size_t N, class T>
    decltype(auto) operator()(const char16_t (&label)[N], T& value) const
    {
        return Self()(LiteralLabel(label), value);
    }
    template <size_t N, class T>
    decltype(auto) operator()(char16_t (&label)[N], T& value) const
    {
        return Self()(std::u16string_view(label), value);
    }

    template <class... Args>
    decltype(auto) NotSummed(Args&&... args) const
    {
        return Self()(std::forward<Args>(args)...);
    }
    const Visitor& Unsummed() const { return Self(); }
    // All but the last argument, the term.
    template <class... Args>
    decltype(auto) SummedAs(Args&&... args) const
    {
        return WithoutLast(std::forward_as_tuple(args...), std::make_index_sequence<sizeof...(Args) - 1>{});
    }
    template <class Term>
    void SumTerm(std::u16string_view, Term&&) const
    {
    }
    void DumpTitle(std::u16string_view) const {}
    void DumpTerms() const {}
    template <class T>
    decltype(auto) DumpedAs(std::u16string_view, std::u16string_view label, T& value) const
    {
        return Self()(label, value);
    }

private:
    const Visitor& Self() const { return static_cast<const Visitor&>(*this); }
    template <class Tuple, size_t... I>
    decltype(auto) WithoutLast(Tuple all, std::index_sequence<I...>) const
    {
        return Self()(std::get<I>(all)...);
    }
};

// Reads on past damage (a missing or unreadable value keeps what it had),
// and asks nothing more of an archive once it has failed: its stream is
// then out of step or ended, and every later value would only be lost.
class FieldReader : public ArchiveFieldMarks<FieldReader> {
public:
    static constexpr bool kReading = true;

    explicit FieldReader(Archive& archive) : archive_(archive), failed_(archive.ErrorFlag()) {}

    using ArchiveFieldMarks<FieldReader>::operator();

    Archive& GetArchive() const { return archive_; }

    void operator()(Archivable& part) const
    {
        if (!Stopped())
            part.Read(archive_);
    }
    // False when the value was missing.
    template <class T>
    bool operator()(std::u16string_view label, T& value) const
    {
        return !Stopped() && ReadField(archive_, label, value) && !Stopped();
    }
    template <class Container>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, Container& items) const
    {
        ReadArray<ElementOf<Container>>(countLabel, itemLabel, items);
    }
    template <class Item, class Container>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, Container& items,
                    ItemsAs<Item>) const
    {
        ReadArray<Item>(countLabel, itemLabel, items);
    }
    template <class T, int32_t N>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, FixedArray<T, N>& table,
                    CountWhenMissing missing) const
    {
        ReadArray<T>(countLabel, itemLabel, table, missing.count);
    }

    // An int whose missing line reads as -1 instead of keeping the old value.
    void IntOrInvalid(std::u16string_view label, int32_t& value) const;
    // A plain int stored by name; a missing label keeps the value.
    void EnumName(std::u16string_view label, EnumNames names, int32_t& value) const;

private:
    bool Stopped() const { return failed_; }

    // Reads one item into the element, as an Item where the two differ. A
    // converted element takes the item whether or not it was read.
    template <class Item, class T>
    bool ReadItem(std::u16string_view label, T& element) const
    {
        if constexpr (std::is_same_v<Item, T>) {
            return (*this)(label, element);
        } else {
            Item item{};
            const bool read = (*this)(label, item);
            element = ConvertItem<T>(item);
            return read;
        }
    }

    template <class Item, class T, int32_t N>
    void ReadArray(std::u16string_view countLabel, std::u16string_view itemLabel, FixedVector<T, N>& vector) const
    {
        ReadCountedArrayField(archive_, countLabel, itemLabel, vector,
                              [this](Archive&, std::u16string_view label, T& element) {
                                  return ReadItem<Item>(label, element);
                              });
    }

    // The stored items fill the table from its first element; elements past
    // them keep their values.
    template <class Item, class T, int32_t N>
    void ReadArray(std::u16string_view countLabel, std::u16string_view itemLabel, FixedArray<T, N>& table,
                   int32_t countWhenMissing = 0) const
    {
        int32_t count = countWhenMissing;
        (*this)(countLabel, count);
        const int32_t stored = CheckArchivedCount(archive_, countLabel, count, N);
        ReadListItems(archive_, countLabel, stored, [&](int32_t i) {
            if (i < N)
                return ReadItem<Item>(itemLabel, table[i]);
            const DroppedItemScope dropping;
            T dropped{};
            return ReadItem<Item>(itemLabel, dropped);
        });
    }

    template <class Item, class T, int32_t Flag>
    void ReadArray(std::u16string_view countLabel, std::u16string_view itemLabel,
                   DynamicVector<T, Flag>& vector) const
    {
        vector.Reserve(0, false);
        const int64_t fillable = archive_.FillableItems(sizeof(T));
        const auto append = [&vector, fillable](const Item& item, int32_t promised) {
            MakeRoomForOneMore(vector, promised, fillable);
            vector.PushBack(ConvertItem<T>(item));
        };
        const bool whole = ReadGrowable<Item>(countLabel, itemLabel, append);
        // The room a count beyond the items took goes back, so that every
        // list of a damaged file claiming more does not keep its own.
        if (!whole && vector.Capacity() > vector.Count())
            vector.Reserve(vector.Count());
    }

    // Clearing gives every node back to the list kind's pool.
    template <class Item, class T, class Factory>
    void ReadArray(std::u16string_view countLabel, std::u16string_view itemLabel, List<T, Factory>& list) const
    {
        list.Clear();
        ReadGrowable<Item>(countLabel, itemLabel,
                           [&list](const Item& item, int32_t) { list.PushBack(ConvertItem<T>(item)); });
    }

    // False when the list held fewer items than its count.
    template <class Item, class Append>
    bool ReadGrowable(std::u16string_view countLabel, std::u16string_view itemLabel, Append append) const
    {
        int32_t count = 0;
        (*this)(countLabel, count);
        if (count < 0) {
            CheckArchivedCount(archive_, countLabel, count, std::numeric_limits<int32_t>::max());
            return true;
        }
        return ReadListItems(archive_, countLabel, count, [&](int32_t) {
            Item item{};
            if (!(*this)(itemLabel, item))
                return false;
            append(item, count);
            return true;
        }) == count;
    }

    // A read array takes the room its count asks for up to this many bytes
    // at once (and no more than the source could fill), and beyond that
    // grows with the items really read.
    static constexpr int64_t kFirstReadBytes = int64_t{32} << 20;

    template <class T, int32_t Flag>
    static void MakeRoomForOneMore(DynamicVector<T, Flag>& vector, int32_t promised, int64_t fillable)
    {
        if (vector.Count() < vector.Capacity())
            return;
        constexpr int64_t kFirstCapacity = std::max<int64_t>(1, kFirstReadBytes / static_cast<int64_t>(sizeof(T)));
        const int64_t count = vector.Count();
        const int64_t doubled = count * 2 + 1;
        const int64_t first = std::max(doubled, kFirstCapacity);
        const int64_t room = fillable > count ? std::min({first, fillable, int64_t{promised}})
                                              : std::min(doubled, int64_t{promised});
        vector.Reserve(static_cast<int32_t>(room));
    }

    Archive& archive_;
    const bool& failed_;
};

class FieldWriter : public ArchiveFieldMarks<FieldWriter> {
public:
    static constexpr bool kReading = false;

    explicit FieldWriter(Archive& archive) : archive_(archive) {}

    using ArchiveFieldMarks<FieldWriter>::operator();

    Archive& GetArchive() const { return archive_; }

    void operator()(Archivable& part) const { part.Write(archive_); }
    template <class T>
    void operator()(std::u16string_view label, T& value) const
    {
        WriteField(archive_, label, value);
    }
    // Every array form is written as its count (a fixed table's is its
    // capacity) followed by its items.
    template <class Container>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, Container& items) const
    {
        (*this)(countLabel, itemLabel, items, ItemsAs<ElementOf<Container>>{});
    }
    template <class T, int32_t N>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, FixedArray<T, N>& table,
                    CountWhenMissing) const
    {
        (*this)(countLabel, itemLabel, table);
    }
    template <class Item, class Container>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, Container& items,
                    ItemsAs<Item>) const
    {
        archive_.WriteInt(countLabel, items.Count());
        for (auto& element : items) {
            if constexpr (std::is_same_v<Item, std::remove_cvref_t<decltype(element)>>) {
                WriteField(archive_, itemLabel, element);
            } else {
                Item item = ConvertItem<Item>(element);
                WriteField(archive_, itemLabel, item);
            }
        }
    }

    void IntOrInvalid(std::u16string_view label, int32_t& value) const;
    void EnumName(std::u16string_view label, EnumNames names, int32_t& value) const;

private:
    Archive& archive_;
};

// The reading and writing of the values and lists nearly every record
// holds are made once, in ArchiveFields.cpp, not in every source that
// reads or writes a record (an optimised build still inlines them).
#define TARV_ARCHIVE_VALUE_FIELD(Made, T)                                                                               \
    Made bool ReadValue(Archive&, std::u16string_view, T&);                                                            \
    Made void WriteValue(Archive&, std::u16string_view, const T&);                                                     \
    Made bool FieldReader::operator()(std::u16string_view, T&) const;                                                  \
    Made void FieldWriter::operator()(std::u16string_view, T&) const;
#define TARV_ARCHIVE_LIST_FIELD(Made, List)                                                                            \
    Made void FieldReader::operator()(std::u16string_view, std::u16string_view, List&) const;                          \
    Made void FieldWriter::operator()(std::u16string_view, std::u16string_view, List&) const;
#define TARV_ARCHIVE_COMMON_FIELDS(Made)                                                                               \
    TARV_ARCHIVE_VALUE_FIELD(Made, int32_t)                                                                            \
    TARV_ARCHIVE_VALUE_FIELD(Made, uint32_t)                                                                           \
    TARV_ARCHIVE_VALUE_FIELD(Made, float)                                                                              \
    TARV_ARCHIVE_VALUE_FIELD(Made, bool)                                                                               \
    TARV_ARCHIVE_VALUE_FIELD(Made, Vector3)                                                                            \
    TARV_ARCHIVE_VALUE_FIELD(Made, Color)                                                                              \
    TARV_ARCHIVE_VALUE_FIELD(Made, EnumNameText)                                                                       \
    TARV_ARCHIVE_LIST_FIELD(Made, DynamicVector<EnumNameText>)
TARV_ARCHIVE_COMMON_FIELDS(extern template)

// A part that reads and writes itself with Read(Archive&) and Write(Archive&)
// at its place in a list, summed as the term (a function of nothing) says.
template <class Fields, class Part, class Term>
void ArchiveSelfArchivedPart(Fields& fields, std::u16string_view label, Part& part, Term&& term)
{
    if constexpr (Fields::kSumming)
        fields.SumTerm(label, std::forward<Term>(term));
    else if constexpr (Fields::kReading)
        part.Read(fields.GetArchive());
    else
        part.Write(fields.GetArchive());
}

// Read and Write of a record that lists its fields in
// `template <class Fields> void ArchiveFields(Fields&)`, which may be
// private: records befriend ArchivedRecord.
//
// Every source that makes or copies a record needs its table of virtual
// functions, and so Read and Write made from the whole list. A record that
// many sources include can have them made once, in its own source:
// TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Record) after the class and
// TARV_ARCHIVED_RECORD_MADE_HERE(Record) in the source (Read and Write are
// defined outside the class for that: an inline one is made anyway).
template <class Self, class Base = Archivable, class Reader = FieldReader>
class ArchivedRecord : public Base {
public:
    using Base::Base;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t ComputeCheckSum() const
    {
        return SumOfFields([this](SumFields& fields) { Mutable().ArchiveFields(fields); });
    }
    void DumpCheckSums(SumDump& dump) const
    {
        DumpOfFields(dump, [this](SumFields& fields) { Mutable().ArchiveFields(fields); });
    }

protected:
    // Runs the record's list with other visitors (RecordLayout.h).
    template <class Fields>
    static void VisitFields(Self& self, Fields& fields)
    {
        self.ArchiveFields(fields);
    }

private:
    // Summing runs the list without changing what it lists.
    Self& Mutable() const { return const_cast<Self&>(static_cast<const Self&>(*this)); }
};

template <class Self, class Base, class Reader>
void ArchivedRecord<Self, Base, Reader>::Read(Archive& archive)
{
    Reader fields(archive);
    static_cast<Self*>(this)->ArchiveFields(fields);
}
template <class Self, class Base, class Reader>
void ArchivedRecord<Self, Base, Reader>::Write(Archive& archive)
{
    FieldWriter fields(archive);
    static_cast<Self*>(this)->ArchiveFields(fields);
}

// The arguments are those of the record's ArchivedRecord (Record, or
// Record and its base).
#define TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(...)                                                                       \
    extern template void ArchivedRecord<__VA_ARGS__>::Read(Archive&);                                                  \
    extern template void ArchivedRecord<__VA_ARGS__>::Write(Archive&);
#define TARV_ARCHIVED_RECORD_MADE_HERE(...)                                                                            \
    template void ArchivedRecord<__VA_ARGS__>::Read(Archive&);                                                         \
    template void ArchivedRecord<__VA_ARGS__>::Write(Archive&);

// In a source: Read and Write of a class that declares them and lists its
// fields in a private `template <class Fields> void ArchiveFields(Fields&)`
// defined in that source.
#define TARV_ARCHIVE_FIELDS_READ_WRITE(Class)                                                                          \
    void Class::Read(Archive& archive)                                                                                 \
    {                                                                                                                  \
        FieldReader fields(archive);                                                                                   \
        ArchiveFields(fields);                                                                                         \
    }                                                                                                                  \
    void Class::Write(Archive& archive)                                                                                \
    {                                                                                                                  \
        FieldWriter fields(archive);                                                                                   \
        ArchiveFields(fields);                                                                                         \
    }

// The same, and the ComputeCheckSum the class declares, from its list.
#define TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(Class)                                                                      \
    TARV_ARCHIVE_FIELDS_READ_WRITE(Class)                                                                              \
    int32_t Class::ComputeCheckSum() const                                                                             \
    {                                                                                                                  \
        return SumOfFields([this](SumFields& fields) { const_cast<Class*>(this)->ArchiveFields(fields); });            \
    }

// Read and Write of a record that stores nothing.
template <class Base = Archivable>
class EmptyRecord : public Base {
public:
    void Read(Archive&) override {}
    void Write(Archive&) override {}
};

// Read and Write of a base class whose fields, listed in Self's
// ArchiveFields, come before those of its subclass, which arrive through
// the two hooks (see OwnFieldsTransfer).
template <class Self, class Base = Archivable>
class ArchivedBase : public Base {
public:
    void Read(Archive& archive) override
    {
        FieldReader fields(archive);
        static_cast<Self*>(this)->ArchiveFields(fields);
        ReadOwnFields(fields);
    }
    void Write(Archive& archive) override
    {
        FieldWriter fields(archive);
        static_cast<Self*>(this)->ArchiveFields(fields);
        WriteOwnFields(fields);
    }

protected:
    virtual void ReadOwnFields(FieldReader& fields) = 0;
    virtual void WriteOwnFields(FieldWriter& fields) = 0;
};

// Implements an ArchivedBase's pair of hooks for the fields of a subclass
// with the subclass's one public template ArchiveOwnFields(Fields&).
template <class Derived, class Base>
class OwnFieldsTransfer : public Base {
public:
    using Base::Base;

protected:
    void ReadOwnFields(FieldReader& fields) override { static_cast<Derived&>(*this).ArchiveOwnFields(fields); }
    void WriteOwnFields(FieldWriter& fields) override { static_cast<Derived&>(*this).ArchiveOwnFields(fields); }
};

} // namespace Tarv
