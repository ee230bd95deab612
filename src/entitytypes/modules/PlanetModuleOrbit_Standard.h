#pragma once
// A module with nothing beyond the shared parts: labs, culture centres,
// jammers, repair platforms, extractors and the like, whose work is done by
// their abilities and buffs.

#include "entitytypes/modules/SharedRecordModule.h"

namespace Tarv {

class PlanetModuleOrbit_Standard final : public SharedRecordModule<PlanetModuleOrbit_Standard> {
public:
    explicit PlanetModuleOrbit_Standard(EntityDef& definition) : SharedRecordModule(definition) {}
};

} // namespace Tarv
