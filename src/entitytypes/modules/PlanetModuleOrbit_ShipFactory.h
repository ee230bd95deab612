#pragma once
// A module that builds ships for its planet: while a ship is built the
// build effects play at its mesh's "Build-" points, and the ship appears at
// its "ShipBuild" point. It builds at the ordinary rate for its planet's
// owner only; its print ends with the build-effect line.

#include "entitytypes/modules/SharedRecordModule.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IShipBuilderFactory.h"

namespace Tarv {

class PlanetModuleOrbit_ShipFactory final : public SharedRecordModule<PlanetModuleOrbit_ShipFactory>,
                                            public IBuildEffectHolder,
                                            public IShipBuilderFactory {
public:
    explicit PlanetModuleOrbit_ShipFactory(EntityDef& definition);

    TARV_ENTITY_ANSWERS(IBuildEffectHolder, GetIBuildEffectHolder)
    TARV_ENTITY_ANSWERS(IShipBuilderFactory, GetIShipBuilderFactory)

    float GetBuildTimeMultiplier() const override { return 1.0f; }
    bool RequiresOrbitBodyOwnership() const override { return true; }


protected:
    // The build effects follow the request: they run while one is built
    // and end when it is done or forgotten.
    void OnBuildingChanged(bool) override;
    // The build points of the level's mesh.
    void AttachMeshPoints(int32_t) override { IBuildEffectHolder::Setup(); }
    void DetachMeshPoints() override { StopBuildEffects(); }
};

} // namespace Tarv
