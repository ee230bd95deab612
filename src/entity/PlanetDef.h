#pragma once
// The planet's definition: the planet part, then its shield, orbit-body
// and render parts and its abilities.

#include "entity/EntityDef.h"
#include "facets/AbilityNames.h"
#include "facets/IOrbitBodyDefinition.h"
#include "facets/IPlanetDefinition.h"
#include "facets/IRenderDefinition.h"
#include "facets/IShieldDefinition.h"

namespace Tarv {

class PlanetDef final : public DefinedBy<PlanetDef> {
public:
    IPlanetDefinition planetDefinition;
    IShieldDefinition shieldDefinition;
    IOrbitBodyDefinition orbitBodyDefinition;
    IRenderDefinition renderDefinition;
    AbilityNames abilities;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(planetDefinition);
        fields(shieldDefinition);
        fields(orbitBodyDefinition);
        fields(renderDefinition);
        fields(abilities);
    }
};

} // namespace Tarv
