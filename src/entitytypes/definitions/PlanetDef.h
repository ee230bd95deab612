#pragma once
// The planet's definition: the planet part, then its shield, orbit-body
// and render parts and its abilities.

#include "entity/model/EntityDef.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/buffs/IBuffContainerDef.h"
#include "facets/combat/IShieldDefinition.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/presentation/IRenderDefinition.h"

namespace Tarv {

class PlanetDef final : public DefinedBy<PlanetDef> {
public:
    IPlanetDefinition planetDefinition;
    IShieldDefinition shieldDefinition;
    IOrbitBodyDefinition orbitBodyDefinition;
    IRenderDefinition renderDefinition;
    AbilityNames abilities;
    // Filled from the mesh a planet of the definition shows first; never
    // stored.
    IBuffContainerDef buffMeshPoints;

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
