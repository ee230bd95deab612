#pragma once
// The buff's definition: its one part, the buff part.

#include "entity/model/EntityDef.h"
#include "facets/buffs/IBuffDef.h"

namespace Tarv {

class BuffDef final : public DefinedBy<BuffDef> {
public:
    IBuffDef buffDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(buffDefinition);
    }
};

} // namespace Tarv
