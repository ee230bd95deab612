#pragma once
// The squad's definition: its attack and HUD parts, its own part (the
// fighters it is made of), its unit sounds and render part, and its
// abilities.

#include "entity/EntityDef.h"
#include "facets/AbilityNames.h"
#include "facets/IAttackerDefinition.h"
#include "facets/IHUDDefinition.h"
#include "facets/IRenderDefinition.h"
#include "facets/ISquadDefinition.h"
#include "facets/IUnitSoundDefinition.h"

namespace Tarv {

class SquadDef final : public DefinedBy<SquadDef> {
public:
    IAttackerDefinition attackerDefinition;
    IHUDDefinition hudDefinition;
    ISquadDefinition squadDefinition;
    IUnitSoundDefinition unitSoundDefinition;
    IRenderDefinition renderDefinition;
    AbilityNames abilities;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(attackerDefinition);
        fields(hudDefinition);
        fields(squadDefinition);
        fields(unitSoundDefinition);
        fields(renderDefinition);
        fields(abilities);
    }
};

} // namespace Tarv
