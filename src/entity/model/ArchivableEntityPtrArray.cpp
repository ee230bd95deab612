/*
 * Archives the slots in order, one id each, with no count.
 */
#include "entity/model/ArchivableEntityPtrArray.h"

#include "archive/Archive.h"

namespace Tarv {

void ArchivableEntityPtrArray::Read(Archive& archive)
{
    if (!target_)
        return;
    for (Entity*& slot : *target_) {
        // Starts at -1 for each slot, so no id carries over from the slot before.
        int32_t id = -1;
        archive.ReadInt(kEntityIdLabel, id);
        slot = nullptr;
        // The queue is given the slot's address, so the array must stay in place until the ids are
        // resolved.
        if (id != -1)
            fixUps_->QueueFixUp(&slot, id);
    }
}

void ArchivableEntityPtrArray::Write(Archive& archive)
{
    if (!source_)
        return;
    for (const Entity* entity : *source_)
        archive.WriteInt(kEntityIdLabel, ArchivedIdOf(entity));
}

} // namespace Tarv
