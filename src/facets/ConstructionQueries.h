#pragma once
// What the combat and buff facets ask of an entity's construction. The
// build-over-time facet answers (facets/production/ConstructionQueries.cpp),
// so the lower facets need not include it.

namespace Tarv {

class Entity;

// Not built over time, or built and finished.
bool IsConstructionDone(const Entity& entity);
// Built over time, unfinished, and able to go on now (not scuttled, not
// stopped by buffs, its owner's side allowing it).
bool CanConstructionProgress(const Entity& entity);

} // namespace Tarv
