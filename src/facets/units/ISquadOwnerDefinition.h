#pragma once
// The definition part of an entity with a hangar: its four squad types,
// each the squad definition it builds (empty for an unused type) and the
// antimatter one full squad of that type costs. Stored type by type, the
// name then the cost.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>
#include <span>

namespace Tarv {

class ISquadOwnerDefinition : public ArchivedRecord<ISquadOwnerDefinition> {
public:
    static constexpr int32_t kTypeCount = 4;

    virtual ~ISquadOwnerDefinition() = default;

    std::span<EntityDefName, kTypeCount> SquadDefNames() { return std::span(squadTypeEntityDefs.items); }

    FixedArray<EntityDefName, kTypeCount> squadTypeEntityDefs;
    FixedArray<float, kTypeCount> squadAntiMatterCosts;

private:
    friend ArchivedRecord<ISquadOwnerDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        static_assert(kTypeCount == 4);
        fields(u"squadTypeEntityDef:0", squadTypeEntityDefs[0]);
        fields(u"squadAntiMatterCost:0", squadAntiMatterCosts[0]);
        fields(u"squadTypeEntityDef:1", squadTypeEntityDefs[1]);
        fields(u"squadAntiMatterCost:1", squadAntiMatterCosts[1]);
        fields(u"squadTypeEntityDef:2", squadTypeEntityDefs[2]);
        fields(u"squadAntiMatterCost:2", squadAntiMatterCosts[2]);
        fields(u"squadTypeEntityDef:3", squadTypeEntityDefs[3]);
        fields(u"squadAntiMatterCost:3", squadAntiMatterCosts[3]);
    }
};

} // namespace Tarv
