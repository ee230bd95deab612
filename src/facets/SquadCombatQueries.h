#pragma once
// What combat and abilities ask of squads and their fighters: the squad
// facets answer it (facets/squads/SquadCombatQueries.cpp), so that the
// attacker picks, spreads and shares targets among strike craft, and an
// ability held by a squad is tested, without depending on the squads' own
// facets.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

// The carrier that owns the squad; null for none or for an entity that is
// no squad.
Entity* GetSquadCarrier(const Entity& squad);
// The squad's fighters in the order they joined; null for an entity that
// is no squad.
const EntityList* GetSquadFighters(const Entity& squad);
// The squad's fighter at the index modulo its count; null without
// fighters or for an entity that is no squad.
Entity* GetSquadFighterAt(const Entity& squad, int32_t index);
// The prototype of the squad's fighters for its player; null for none.
Entity* GetSquadFighterPrototype(const Entity& squad);
// The squad the fighter belongs to; null for none.
Entity* GetFighterSquadEntity(const Entity& fighter);
// Whether a fighter of the squad is out of its hangar; false for an entity
// that is no squad.
bool HasUndockedSquadFighter(const Entity& squad);
// The squad's fighters as a share of its maximum; 1 for a squad of no
// maximum or an entity that is no squad.
float GetSquadFighterFraction(const Entity& squad);
// A squad owner with a hangar (carriers, hangar defences).
bool HasSquadHangar(const Entity& owner);
// Appends the fighters of every squad of the entity's hangar, squad by
// squad; nothing for an entity without a hangar.
void CollectHangarFighters(const Entity& owner, EntityList& out);

} // namespace Tarv
