#pragma once
// A module that builds ships for its planet. The build effects at its
// mesh's "Build-" points and its answers to the ship builder (a build-time
// multiplier of 1, the planet's ownership required) join with the build
// effects and ship building; its print ends with the build-effect line.

#include "entity/types/modules/SharedRecordModule.h"

namespace Tarv {

class PlanetModuleOrbit_ShipFactory final : public SharedRecordModule<PlanetModuleOrbit_ShipFactory> {
public:
    explicit PlanetModuleOrbit_ShipFactory(EntityDef& definition) : SharedRecordModule(definition) {}

    float GetBuildTimeMultiplier() const { return 1.0f; }
    bool RequiresOrbitBodyOwnership() const { return true; }

    // The shared print, then "IBuildEffectHolder:0".
    void PrintSums(OpenedFile* file) override;
};

} // namespace Tarv
