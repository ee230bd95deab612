#pragma once
// The squad's definition: its attack and HUD parts, its own part (the
// fighters it is made of), its unit sounds and render part, and its
// abilities.

#include "entity/model/EntityDef.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/combat/IAttackerDefinition.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUnitSoundDefinition.h"
#include "facets/units/ISquadDefinition.h"

namespace Tarv {

class SquadDef final : public DefinedBy<SquadDef> {
public:
    ISquadDefinition* GetISquadDefinition() override { return &squadDefinition; }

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
