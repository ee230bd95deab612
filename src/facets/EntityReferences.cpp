/*
 * Turns entity pointers into ids for saving and back again on loading. A read does not look the
 * entity up: it nulls the slot and queues the slot's address with the load's map, so the slot must
 * stay where it is until the map fills it. Prototypes go by name instead and are looked up during
 * the read itself.
 */
#include "facets/EntityReferences.h"

#include "archive/Archive.h"
#include "archive/CountedArrayField.h"
#include "entity/model/ArchivableEntityPtrArray.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityUIDMap.h"
#include "foundation/CheckSum.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kIdLabel = u"id";
constexpr std::u16string_view kDefNameLabel = u"defName";

// Reads with no load under way leave the slots empty.
class NoFixUps final : public EntityFixUpQueue {
public:
    void QueueFixUp(Entity** slot, int32_t) override { *slot = nullptr; }
};

// The slot receives the entity once the read is resolved; with no read
// under way (no map) there is nothing to resolve it against.
void QueueSlot(EntityUIDMap* map, Entity** slot, int32_t id)
{
    *slot = nullptr;
    if (map)
        map->QueueFixUp(slot, id);
}

} // namespace

bool ReadEntityReference(Archive& archive, std::u16string_view label, Entity*& field)
{
    // Starts as the id for none, so a missing value names no entity.
    int32_t id = -1;
    const bool held = archive.ReadInt(label, id);
    QueueSlot(GetEntityUIDMap(), &field, id);
    return held;
}

void EntityReference::Read(Archive& archive)
{
    ReadEntityReference(archive, label_, *field_);
}

void EntityReference::Write(Archive& archive)
{
    archive.WriteInt(label_, ArchivedIdOf(*field_));
}

void EntityReferenceList::Read(Archive& archive)
{
    int32_t count = -1;
    archive.ReadInt(label_, count);
    // Reading ids never changes the map: it is looked up once a list.
    EntityUIDMap* map = GetEntityUIDMap();
    // Bound as a reference, so each item tests the flag as it stands after its own read.
    const bool& failed = archive.ErrorFlag();
    ReadListItems(archive, label_, count, [this, &archive, map, &failed](int32_t) {
        int32_t id = -1;
        if (!archive.ReadInt(kIdLabel, id) || failed)
            return false;
        // The null entry is pushed first because the queue needs the address of the slot in the
        // list.
        QueueSlot(map, list_->PushBack(nullptr), id);
        return true;
    });
}

void EntityReferenceList::Write(Archive& archive)
{
    archive.WriteInt(label_, list_->Count());
    for (const Entity* entity : *list_)
        archive.WriteInt(kIdLabel, ArchivedIdOf(entity));
}

void PrototypeReferenceList::Read(Archive& archive)
{
    int32_t count = -1;
    archive.ReadInt(label_, count);
    EntityDefCallback* definitions = GetEntityDefCallback();
    ReadListItems(archive, label_, count, [this, &archive, definitions](int32_t) {
        EntityDefName name;
        if (!name.ReadName(archive, kDefNameLabel) || archive.HasError())
            return false;
        // Without a definition callback a null is still pushed, so later entries keep their
        // positions.
        list_->PushBack(definitions ? definitions->GetPrototypeEntity(name, -1) : nullptr);
        return true;
    });
}

void PrototypeReferenceList::Write(Archive& archive)
{
    archive.WriteInt(label_, list_->Count());
    for (Entity* prototype : *list_) {
        // A null entry writes a default name, so the names still match the count written above.
        EntityDefName name = prototype ? prototype->definition->name : EntityDefName();
        archive.WriteInline(kDefNameLabel, name);
    }
}

void ReadEntitySlots(Archive& archive, std::u16string_view label, ArchivableEntityPtrArray::Slots& slots)
{
    NoFixUps none;
    EntityUIDMap* map = GetEntityUIDMap();
    // With no load under way the array gets the local queue, which only nulls slots; it must
    // outlive the array.
    ArchivableEntityPtrArray array(slots, map ? static_cast<EntityFixUpQueue&>(*map) : none);
    archive.ReadObject(label, array);
}

void WriteEntitySlots(Archive& archive, std::u16string_view label, const ArchivableEntityPtrArray::Slots& slots)
{
    ArchivableEntityPtrArray array(slots);
    archive.WriteObject(label, array);
}

int32_t SumEntitySlotIds(const ArchivableEntityPtrArray::Slots& slots)
{
    // An empty slot adds 0 here, although it is saved as -1: ids 7 and 12 with three empty slots
    // sum their two ids only.
    CheckSumTotal total;
    for (const Entity* entity : slots)
        total.Add(EntityIdOrZero(entity));
    return total.Value();
}

} // namespace Tarv
