#pragma once
// A star-base upgrade line's definition: its stages, which are the whole
// file. The upgrade's icons come from its stages; the HUD part it also
// holds is not stored.

#include "entity/model/EntityDef.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/production/IStarBaseUpgradeDef.h"

namespace Tarv {

class StarBaseUpgradeDef final : public DefinedBy<StarBaseUpgradeDef> {
public:
    IStarBaseUpgradeDef upgradeDefinition;
    IHUDDefinition hudDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(upgradeDefinition);
    }
};

} // namespace Tarv
