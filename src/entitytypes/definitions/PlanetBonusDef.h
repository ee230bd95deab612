#pragma once
// The planet bonus's definition: the bonus part, then its HUD icons.

#include "entity/model/EntityDef.h"
#include "facets/planets/IPlanetBonusDefinition.h"
#include "facets/presentation/IHUDDefinition.h"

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
