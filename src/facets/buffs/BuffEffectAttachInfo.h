#pragma once
// Where on its holder a buff's effect is attached: above it, as an aura,
// at its centre, or at the effect point of one of its abilities.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

#include <cstdint>

namespace Tarv {

class BuffEffectAttachInfo final : public ArchivedRecord<BuffEffectAttachInfo> {
public:
    BuffEffectAttachType attachType = BuffEffectAttachType::Invalid;
    // The ability slot whose effect point is used; stored only for
    // "Ability".
    int32_t abilityIndex = -1;

private:
    friend ArchivedRecord<BuffEffectAttachInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"attachType", attachType);
        if (attachType == BuffEffectAttachType::Ability)
            fields(u"abilityIndex", abilityIndex);
    }
};
// Read and Write are made in BuffEffectAttachInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuffEffectAttachInfo)

} // namespace Tarv
