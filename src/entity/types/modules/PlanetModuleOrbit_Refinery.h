#pragma once
// A module that refines what the extractors of its planet's asteroids
// bring. Its refinery facet (the cargo-ship controller and the extractors
// it serves, with their saved state and sums, and the refinery step of the
// module system) joins with the cargo ships.

#include "entity/types/modules/SharedRecordModule.h"

namespace Tarv {

class PlanetModuleOrbit_Refinery final : public SharedRecordModule<PlanetModuleOrbit_Refinery> {
public:
    explicit PlanetModuleOrbit_Refinery(EntityDef& definition) : SharedRecordModule(definition) {}
};

} // namespace Tarv
