/*
 * Archives a list of entity ids as a count followed by one int per id, and builds such lists from
 * entities. Reader and writer must be given the same labels and keep the same order.
 */
#include "game/commands/CommandIdList.h"

#include "archive/Archive.h"
#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"

namespace Tarv {

namespace {

// Must equal the capacity in CommandIdList's template arguments.
constexpr int32_t kIdListCapacity = 9999;

} // namespace

void ReadIdList(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel, CommandIdList& list)
{
    int32_t count = 0;
    archive.ReadInt(countLabel, count);
    // Emptied before the count is judged, so a refused count leaves no old ids behind.
    list.Clear();
    if (count > kIdListCapacity) {
        ReportCountAboveCapacity(countLabel, count, kIdListCapacity);
        archive.NoteDamage(ReadDamage::UnreadableValue);
        return;
    }
    ReadListItems(archive, countLabel, count, [&](int32_t) {
        int32_t id = -1;
        // An id that cannot be read is not pushed as -1.
        if (!archive.ReadInt(itemLabel, id))
            return false;
        list.PushBack(id);
        return true;
    });
}

void WriteIdList(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                 const CommandIdList& list)
{
    archive.WriteInt(countLabel, list.Count());
    for (const int32_t id : list)
        archive.WriteInt(itemLabel, id);
}

// Lets the header's MakeIdList template take ids while Entity is only forward declared there.
int32_t EntityIdOf(const Entity& entity)
{
    return entity.id;
}

CommandIdList MakeIdList(const Entity& entity)
{
    CommandIdList list;
    list.PushBack(entity.id);
    return list;
}

} // namespace Tarv
