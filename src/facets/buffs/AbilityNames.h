#pragma once
// The five ability slots of a definition whose entities carry abilities:
// one ability definition name per slot, an empty name for an empty slot.
// Stored as "ability:0" to "ability:4", each a definition name.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "facets/buffs/IAbilityContainer.h"
#include "foundation/containers/FixedArray.h"

#include <span>

namespace Tarv {

class AbilityNames final : public ArchivedRecord<AbilityNames> {
public:
    std::span<EntityDefName, IAbilityContainer::kSlotCount> Span() { return std::span(names.items); }

    FixedArray<EntityDefName, IAbilityContainer::kSlotCount> names;

private:
    friend ArchivedRecord<AbilityNames>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        static_assert(IAbilityContainer::kSlotCount == 5);
        fields(u"ability:0", names[0]);
        fields(u"ability:1", names[1]);
        fields(u"ability:2", names[2]);
        fields(u"ability:3", names[3]);
        fields(u"ability:4", names[4]);
    }
};

} // namespace Tarv
