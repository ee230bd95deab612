#pragma once
// The pip cloud's definition: the pip-cloud part alone.

#include "entity/model/EntityDef.h"
#include "facets/presentation/IPipCloudDef.h"

namespace Tarv {

class PipCloudDef final : public DefinedBy<PipCloudDef> {
public:
    IPipCloudDef pipCloudDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(pipCloudDefinition);
    }
};

} // namespace Tarv
