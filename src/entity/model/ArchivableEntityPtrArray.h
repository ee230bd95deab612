#pragma once
// Entity references in saved state, archived by entity id. An adaptor is
// built around one array for the length of one read or write: a writer
// stores each entity's id (-1 for an empty slot); a reader empties the
// slots and queues each id with the fix-up queue, which fills the slots once
// every entity of the game has been read.
//
// ArchivableEntityPtrArray covers five fixed slots ("EntityID" five times);
// ArchivableEntityPtrFixedVector a vector with its count first under
// "NumEntites", the label as stored files spell it.

#include "archive/Archivable.h"
#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

// Where readers of entity references leave the ids to resolve.
class EntityFixUpQueue {
public:
    // `slot` receives the entity whose id is `id` (null for -1 or an id no
    // entity has) when the queue is resolved.
    virtual void QueueFixUp(Entity** slot, int32_t id) = 0;

protected:
    ~EntityFixUpQueue() = default;
};

inline constexpr std::u16string_view kEntityIdLabel = u"EntityID";
inline constexpr std::u16string_view kEntityCountLabel = u"NumEntites";

inline int32_t ArchivedIdOf(const Entity* entity)
{
    return entity ? entity->id : -1;
}

class ArchivableEntityPtrArray final : public Archivable {
public:
    static constexpr int32_t kSlotCount = 5;
    using Slots = FixedArray<Entity*, kSlotCount>;

    ArchivableEntityPtrArray(Slots& target, EntityFixUpQueue& fixUps) : target_(&target), fixUps_(&fixUps) {}
    explicit ArchivableEntityPtrArray(const Slots& source) : source_(&source) {}
    virtual ~ArchivableEntityPtrArray() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    Slots* target_ = nullptr;
    const Slots* source_ = nullptr;
    EntityFixUpQueue* fixUps_ = nullptr;
};

template <int32_t N>
class ArchivableEntityPtrFixedVector final : public Archivable {
public:
    using Entries = FixedVector<Entity*, N>;

    ArchivableEntityPtrFixedVector(Entries& target, EntityFixUpQueue& fixUps) : target_(&target), fixUps_(&fixUps) {}
    explicit ArchivableEntityPtrFixedVector(const Entries& source) : source_(&source) {}
    virtual ~ArchivableEntityPtrFixedVector() = default;

    // A missing count reads nothing; ids past the capacity are read and
    // dropped, so the fields after the vector are read in step.
    void Read(Archive& archive) override
    {
        if (!target_)
            return;
        target_->Clear();
        int32_t count = -1;
        archive.ReadInt(kEntityCountLabel, count);
        const int32_t stored = count < 0 ? 0 : CheckArchivedCount(archive, kEntityCountLabel, count, N);
        ReadListItems(archive, kEntityCountLabel, stored, [this, &archive](int32_t) {
            int32_t id = -1;
            if (!archive.ReadInt(kEntityIdLabel, id))
                return false;
            if (Entity** slot = target_->AppendSlot()) {
                *slot = nullptr;
                fixUps_->QueueFixUp(slot, id);
            }
            return true;
        });
    }
    void Write(Archive& archive) override
    {
        if (!source_)
            return;
        archive.WriteInt(kEntityCountLabel, source_->Count());
        for (const Entity* entity : *source_)
            archive.WriteInt(kEntityIdLabel, ArchivedIdOf(entity));
    }

private:
    Entries* target_ = nullptr;
    const Entries* source_ = nullptr;
    EntityFixUpQueue* fixUps_ = nullptr;
};

} // namespace Tarv
