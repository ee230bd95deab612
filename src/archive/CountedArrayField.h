#pragma once
// Arrays archived with their count first: the count under its own label,
// then each item under the item label. The reader is where outside counts
// meet fixed storage, so the bound lives here and not at each caller: a count
// above the capacity is reported and the surplus items are read into a
// scratch element and dropped, so the fields after the array are read in
// step; a negative count is reported and reads nothing.
//
// Items are read and written by ReadValue/WriteValue unless the caller
// passes its own handler (enumerations stored by name, say), called as
// handler(archive, itemLabel, item). A read handler may answer whether it
// found its item (bool), which lets a damaged count end early.

#include "archive/ArchiveValue.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace Tarv {

// "... exceeds the maximum allowed ..." for a count above a capacity.
void ReportCountAboveCapacity(std::u16string_view countLabel, int32_t count, int32_t capacity);
// For a growable array that ends at a missing item before its count.
void ReportFewerItemsRead(std::u16string_view countLabel, int32_t count, int32_t read);
// Reports a negative or too large count read from the archive and returns
// the number of items that follow it there (0 for a negative count, which
// the archive counts as damage; a count above the capacity is not: its
// surplus is read and dropped).
int32_t CheckArchivedCount(Archive& archive, std::u16string_view countLabel, int32_t count, int32_t capacity);

// Whether to go on reading an array's items after item `index`. A stream in
// error cannot supply the rest, and past the capacity a missing item ends
// the array: a huge count from a damaged file then costs no more than the
// data that is really there. An item that was there but damaged does not.
inline bool KeepReadingItems(const Archive& archive, int32_t index, int32_t capacity, bool itemRead)
{
    return !archive.HasError() && (itemRead || index < capacity);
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
    for (int32_t i = 0; i < stored; ++i) {
        bool itemRead;
        if (T* slot = vector.AppendSlot()) {
            itemRead = ReadItemWith(readItem, archive, itemLabel, *slot);
        } else {
            T dropped{};
            itemRead = ReadItemWith(readItem, archive, itemLabel, dropped);
        }
        if (!KeepReadingItems(archive, i, N, itemRead))
            break;
    }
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
