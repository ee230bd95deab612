#pragma once
// A module that builds ships for its planet: while a ship is built the
// build effects play at its mesh's "Build-" points, and the ship appears at
// its "ShipBuild" point. Its answers to the ship builder (a build-time
// multiplier of 1, the planet's ownership required) join with ship
// building; its print ends with the build-effect line.

#include "entity/types/modules/SharedRecordModule.h"
#include "facets/production/IBuildEffectHolder.h"

namespace Tarv {

class PlanetModuleOrbit_ShipFactory final : public SharedRecordModule<PlanetModuleOrbit_ShipFactory>,
                                            public IBuildEffectHolder {
public:
    explicit PlanetModuleOrbit_ShipFactory(EntityDef& definition);

    TARV_ENTITY_ANSWERS(IBuildEffectHolder, GetIBuildEffectHolder)

    float GetBuildTimeMultiplier() const { return 1.0f; }
    bool RequiresOrbitBodyOwnership() const { return true; }

    // The shared print, then "IBuildEffectHolder:0".
    void PrintSums(OpenedFile* file) override;

protected:
    // The build points of the level's mesh.
    void AttachMeshPoints(int32_t) override { IBuildEffectHolder::Setup(); }
    void DetachMeshPoints() override { StopBuildEffects(); }
};

} // namespace Tarv
