#pragma once
// A planet connection is made by the galaxy between two bodies and carries
// only saved state, so its definition has no parts: a planet connection
// definition file holds only its "entityType".

#include "entity/model/EntityDef.h"

namespace Tarv {

class PlanetConnectionDef final : public EmptyRecord<EntityDef> {};

} // namespace Tarv
