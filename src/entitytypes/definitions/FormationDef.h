#pragma once
// The formation's definition: one part that stores nothing, so a formation
// definition file holds only its "entityType".

#include "entity/model/EntityDef.h"
#include "facets/orders/IFormationDefinition.h"

namespace Tarv {

class FormationDef final : public DefinedBy<FormationDef> {
public:
    IFormationDefinition formationDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(formationDefinition);
    }
};

} // namespace Tarv
