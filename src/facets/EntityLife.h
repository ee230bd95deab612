#pragma once
// Whether an entity is alive: it has no damage facet, or one whose death
// has not begun. The facets below the damage facet ask it here; the damage
// facet (facets/combat/IDamage.cpp) answers it.

namespace Tarv {

class Entity;

bool IsEntityAlive(const Entity& entity);

} // namespace Tarv
