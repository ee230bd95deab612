#pragma once
// A float modifier a buff adds to its holder while it runs, per level.

#include "archive/ArchiveFields.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/buffs/BuffEnums.h"

namespace Tarv {

class BuffEntityModifier final : public ArchivedRecord<BuffEntityModifier> {
public:
    BuffEntityModifierType modifierType = BuffEntityModifierType::Invalid;
    BuffLevelFloatTable value;

private:
    friend ArchivedRecord<BuffEntityModifier>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"buffEntityModifierType", modifierType);
        fields(u"value", value);
    }
};

} // namespace Tarv
