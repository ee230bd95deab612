#pragma once
// The definition of a piece of debris: its drift and lifetime, then its
// render part.

#include "entity/model/EntityDef.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/spawned/IDebrisDef.h"

namespace Tarv {

class DebrisDef final : public DefinedBy<DebrisDef> {
public:
    IDebrisDef debrisDefinition;
    IRenderDefinition renderDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(debrisDefinition);
        fields(renderDefinition);
    }
};

} // namespace Tarv
