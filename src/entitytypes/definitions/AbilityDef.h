#pragma once
// The ability's definition: the ability part, then its HUD icons.

#include "entity/model/EntityDef.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/presentation/IHUDDefinition.h"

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
