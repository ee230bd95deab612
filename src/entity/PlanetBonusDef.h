#pragma once
// The planet bonus's definition: the bonus part, then its HUD icons.

#include "entity/EntityDef.h"
#include "facets/IHUDDefinition.h"
#include "facets/IPlanetBonusDefinition.h"

namespace Tarv {

class PlanetBonusDef final : public DefinedBy<PlanetBonusDef> {
public:
    IPlanetBonusDefinition planetBonusDefinition;
    IHUDDefinition hudDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(planetBonusDefinition);
        fields(hudDefinition);
    }
};

} // namespace Tarv
