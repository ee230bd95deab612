#pragma once
// References between entities in saved state. In memory a reference is an
// entity pointer; in an archive it is the entity's id (-1 for none). A
// reader queues its slot with the reference map of the saved-game read
// under way, which fills it once every entity exists, so a reference may
// name an entity read later; without a read under way the slot is left
// null. A list of prototypes is stored by definition names instead, as
// prototypes exist before any saved state is read.
//
// An adaptor is built around its owner's field for one read or write and
// owns nothing. Read or Write it directly, in the owner's flat list of
// values; or hand it to the archive as a nested block under the owner's
// label, inside which its own label is kNestedLabel:
//
//     EntityReference(u"extractor", extractor).Read(archive);
//     EntityReference parent(EntityReference::kNestedLabel, parent_);
//     archive.ReadObject(u"parent", parent);

#include "archive/Archivable.h"
#include "entity/model/ArchivableEntityPtrArray.h"
#include "entity/model/EntityLists.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

class EntityReference final : public Archivable {
public:
    static constexpr std::u16string_view kNestedLabel = u"entityID";

    EntityReference(std::u16string_view label, Entity*& field) : label_(label), field_(&field) {}
    EntityReference(const EntityReference&) = delete;
    EntityReference& operator=(const EntityReference&) = delete;
    ~EntityReference() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    std::u16string_view label_;
    Entity** field_;
};

// The reference under the label, as EntityReference reads it; false when
// the archive holds no value there (the field then names nothing).
bool ReadEntityReference(Archive& archive, std::u16string_view label, Entity*& field);

// The count under the list's label, then each id under "id". A read appends
// to the entities already listed, and stops at the first id the archive
// cannot give, so a damaged count costs only what is there.
class EntityReferenceList final : public Archivable {
public:
    EntityReferenceList(std::u16string_view label, EntityList& list) : label_(label), list_(&list) {}
    EntityReferenceList(const EntityReferenceList&) = delete;
    EntityReferenceList& operator=(const EntityReferenceList&) = delete;
    ~EntityReferenceList() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    std::u16string_view label_;
    EntityList* list_;
};

// Prototypes by definition name: the count, then each "defName". An
// unknown name reads as a null entry, reported by the entity system.
class PrototypeReferenceList final : public Archivable {
public:
    PrototypeReferenceList(std::u16string_view label, EntityList& list) : label_(label), list_(&list) {}
    PrototypeReferenceList(const PrototypeReferenceList&) = delete;
    PrototypeReferenceList& operator=(const PrototypeReferenceList&) = delete;
    ~PrototypeReferenceList() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    std::u16string_view label_;
    EntityList* list_;
};

// A reference in a record's field list (archive/ArchiveFields.h), stored
// flat under the label; a checksum adds its id (0 for none).
template <class Fields>
void ArchiveEntityReference(Fields& fields, std::u16string_view label, Entity*& field)
{
    EntityReference reference(label, field);
    if constexpr (Fields::kSumming)
        fields.SumTerm(label, [&] { return EntityIdOrZero(field); });
    else if constexpr (Fields::kReading)
        reference.Read(fields.GetArchive());
    else
        reference.Write(fields.GetArchive());
}

// The same, as a nested block under the label holding kNestedLabel.
template <class Fields>
void ArchiveNestedEntityReference(Fields& fields, std::u16string_view label, Entity*& field)
{
    EntityReference reference(EntityReference::kNestedLabel, field);
    if constexpr (Fields::kSumming)
        fields.SumTerm(label, [&] { return EntityIdOrZero(field); });
    else
        fields(label, reference);
}

// A list of references; a checksum adds the sum of their ids.
template <class Fields>
void ArchiveEntityReferences(Fields& fields, std::u16string_view label, EntityList& list)
{
    EntityReferenceList references(label, list);
    if constexpr (Fields::kSumming)
        fields.SumTerm(label, [&] { return SumEntityIds(list); });
    else if constexpr (Fields::kReading)
        references.Read(fields.GetArchive());
    else
        references.Write(fields.GetArchive());
}

// Five slots as a nested block under the label ("EntityID" five times, -1
// for an empty slot); a checksum adds the sum of their ids.
void ReadEntitySlots(Archive& archive, std::u16string_view label, ArchivableEntityPtrArray::Slots& slots);
void WriteEntitySlots(Archive& archive, std::u16string_view label, const ArchivableEntityPtrArray::Slots& slots);
int32_t SumEntitySlotIds(const ArchivableEntityPtrArray::Slots& slots);

template <class Fields>
void ArchiveEntitySlots(Fields& fields, std::u16string_view label, ArchivableEntityPtrArray::Slots& slots)
{
    if constexpr (Fields::kSumming)
        fields.SumTerm(label, [&] { return SumEntitySlotIds(slots); });
    else if constexpr (Fields::kReading)
        ReadEntitySlots(fields.GetArchive(), label, slots);
    else
        WriteEntitySlots(fields.GetArchive(), label, slots);
}

} // namespace Tarv
