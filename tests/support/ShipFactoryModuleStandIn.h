#pragma once
// Stands in for a planet's ship-factory module (a capital-ship or frigate
// factory) until the module entities are built: a child of the planet that
// answers the module facet's role and finished state and the factory facet.
// It is never part of a galaxy, so a test takes it from the planet again
// before the planet is saved or summed.

#include "entity/model/Entity.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/production/IShipBuilderFactory.h"
#include "foundation/space/GalaxyBasis.h"

namespace Tarv::TestKit {

class ShipFactoryModuleStandIn final : public Entity,
                                       public IPlanetModule,
                                       public IShipBuilderFactory,
                                       public ISpatial {
public:
    ShipFactoryModuleStandIn(EntityDef& definition, PlanetModuleRoleType role, const GalaxyBasis& place)
        : Entity(definition), role_(role), basis_(place)
    {
    }

    TARV_ENTITY_ANSWERS(IPlanetModule, GetIPlanetModule)
    TARV_ENTITY_ANSWERS(IShipBuilderFactory, GetIShipBuilderFactory)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)

    std::span<ResearchPrerequisite> GetResearchPrerequisites() override { return {}; }
    PlanetModuleRoleType GetPlanetModuleType() const override { return role_; }
    bool IsOperational() const override { return finished; }
    float GetBuildTimeMultiplier() const override { return 1.0f; }
    bool RequiresOrbitBodyOwnership() const override { return true; }
    const GalaxyBasis& GetBasis() const override { return basis_; }
    float GetRadius() const override { return 100.0f; }

    bool finished = true;
    // Times the build effects started and stopped.
    int32_t effectStarts = 0;
    int32_t effectStops = 0;

protected:
    void OnBuildingChanged(bool building) override { ++(building ? effectStarts : effectStops); }

private:
    PlanetModuleRoleType role_;
    GalaxyBasis basis_;
};

} // namespace Tarv::TestKit
