#pragma once
// The fleet's definition part: how closely a new fleet keeps together.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class IFleetDefinition : public ArchivedRecord<IFleetDefinition> {
public:
    virtual ~IFleetDefinition() = default;

    CohesionRangeType defaultCohesionRange = CohesionRangeType::Near;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"defaultCohesionRange", defaultCohesionRange);
    }
};

} // namespace Tarv
