#pragma once
// The galaxy's side of render interpolation: an entity taken in (or moved
// elsewhere at once) starts with both render bases at its place, and
// every tick each spatial entity's render facet takes its live basis.
// Nothing of it is saved or summed.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

void InitEntityRenderBasis(Entity& entity);
void UpdateRenderBases(const EntityList& spatialEntities, int32_t frame);

} // namespace Tarv
