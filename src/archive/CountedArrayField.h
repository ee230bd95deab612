#pragma once
// Lists stored with their count first: the count under its own label, then
// each item under the item label. Every reader of such a list goes through
// ReadListItems, which holds the one rule for a list read from a file: it
// ends where its items end, whatever its count claims. A huge count from a
// damaged file then costs no more than the items really there.
//
// Arrays of fixed storage (ReadCountedArrayField) also bound the count: a
// count above the capacity is reported and the surplus items are read into
// a scratch element and dropped, so the fields after the array are read in
// step; a negative count is reported and reads nothing.
//
// Items are read and written by ReadValue/WriteValue unless the caller
// passes its own handler (enumerations stored by name, say), called as
// handler(archive, itemLabel, item). A read handler may answer whether it
// found its item (bool), which lets a damaged count end early.

#include "archive/ArchiveValue.h"
#include "archive/DroppedItemScope.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Tarv {

// "... exceeds the maximum allowed ..." for a count above a capacity.
void ReportCountAboveCapacity(std::u16string_view countLabel, int32_t count, int32_t capacity);
// "... is N but only M could be read." for a list that ends before its count.
void ReportFewerItemsRead(std::u16string_view countLabel, int32_t count, int32_t read);
// Reports a negative or too large count read from the archive and returns
// the number of items that follow it there (0 for a negative count, which
// the archive counts as damage; a count above the capacity is not: its
// surplus is read and dropped).
int32_t CheckArchivedCount(Archive& archive, std::u16string_view countLabel, int32_t count, int32_t capacity);

// Reads the items of a list whose count was read from the archive:
// readItem(index) reads item `index` and answers whether the archive held
// it. The list ends at the first item the archive does not hold (in text
// its label is missing; in binary the data have ended, which fails the
// archive), and the items it then falls short of are reported. An item that
// is there but damaged does not end it. A count of 0 or less reads nothing.
// Answers the number of items read.
template <class ReadItem>
int32_t ReadListItems(Archive& archive, std::u16string_view countLabel, int32_t count, ReadItem&& readItem)
{
    int32_t read = 0;
    const bool& failed = archive.ErrorFlag();
    while (read < count && !failed && readItem(read))
        ++read;
    if (read < count)
        ReportFewerItemsRead(countLabel, count, read);
    return read;
}

// For an item appended to its container to be read there in place: when
// the archive did not hold it, it is taken back off the end. One the data
// ended inside stays, as references read into it may be waiting to be
// filled. Answers whether it was read.
template <class Container>
bool TakeBackIfAbsent(const Archive& archive, Container& items, bool read)
{
    if (read || archive.HasError())
        return read;
    if constexpr (requires { items.pop_back(); })
        items.pop_back();
    else
        items.PopBack();
    return false;
}

// Calls the item handler; handlers that answer nothing count as success.
template <class ReadItem, class T>
bool ReadItemWith(ReadItem& readItem, Archive& archive, std::u16string_view itemLabel, T& item)
{
    if constexpr (std::is_same_v<std::invoke_result_t<ReadItem&, Archive&, std::u16string_view, T&>, bool>) {
        return readItem(archive, itemLabel, item);
    } else {
        readItem(archive, itemLabel, item);
        return true;
    }
}

template <class T, int32_t N, class ReadItem = ReadValueFunction>
void ReadCountedArrayField(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                           FixedVector<T, N>& vector, ReadItem readItem = {})
{
    int32_t count = 0;
    archive.ReadInt(countLabel, count);
    vector.Clear();
    const int32_t stored = CheckArchivedCount(archive, countLabel, count, N);
    ReadListItems(archive, countLabel, stored, [&](int32_t) {
        if (T* slot = vector.AppendSlot())
            return TakeBackIfAbsent(archive, vector, ReadItemWith(readItem, archive, itemLabel, *slot));
        const DroppedItemScope dropping;
        T dropped{};
        return ReadItemWith(readItem, archive, itemLabel, dropped);
    });
}

template <class T, int32_t N, class WriteItem = WriteValueFunction>
void WriteCountedArrayField(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                            FixedVector<T, N>& vector, WriteItem writeItem = {})
{
    const int32_t count = vector.Count();
    archive.WriteInt(countLabel, count);
    for (T& item : vector)
        writeItem(archive, itemLabel, item);
}

} // namespace Tarv
