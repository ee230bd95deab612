#pragma once
// The ability's definition: the ability part, then its HUD icons.

#include "entity/EntityDef.h"
#include "facets/IAbilityDefinition.h"
#include "facets/IHUDDefinition.h"

namespace Tarv {

class AbilityDef final : public DefinedBy<AbilityDef> {
public:
    IAbilityDefinition abilityDefinition;
    IHUDDefinition hudDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(abilityDefinition);
        fields(hudDefinition);
    }
};

} // namespace Tarv
