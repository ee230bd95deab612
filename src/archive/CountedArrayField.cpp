/*
 * Words the reports for lists whose stored count disagrees with their items or room, and turns a
 * raw count into the number of items to read.
 */
#include "archive/CountedArrayField.h"

#include "foundation/ErrorReport.h"

namespace Tarv {

void ReportCountAboveCapacity(std::u16string_view countLabel, int32_t count, int32_t capacity)
{
    PrintMessage(u"%s exceeds the maximum allowed. %d requested but only %d allowed. If a larger number is needed bug "
                 u"a programmer!\n",
                 countLabel, count, capacity);
}

void ReportFewerItemsRead(std::u16string_view countLabel, int32_t count, int32_t read)
{
    PrintMessage(u"%s is %d but only %d could be read.\n", countLabel, count, read);
}

int32_t CheckArchivedCount(Archive& archive, std::u16string_view countLabel, int32_t count, int32_t capacity)
{
    if (count < 0) {
        PrintMessage(u"%s is negative. %d requested; nothing is read.\n", countLabel, count);
        archive.NoteDamage(ReadDamage::UnreadableValue);
        return 0;
    }
    // The count is not clamped: with 10 stored and room for 8, 10 is returned, so the caller still
    // reads past the last two.
    if (count > capacity)
        ReportCountAboveCapacity(countLabel, count, capacity);
    return count;
}

} // namespace Tarv
