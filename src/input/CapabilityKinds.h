#pragma once
// The capability kinds: a number 0 to 23 naming what an action needs of
// the entity that carries it out (0 anything, 1 capital ships, 7 can
// attack, 9 builds frigates, 13 can move, ...). An action is addressed to
// the selected entities of its kind, or resolved from the primary selected
// entity: the entity itself when it qualifies, else the entity it stands
// for (a factory module for its planet, a module constructor for the
// planet it builds at, a star base for its orbit body).
//
// "Control" is the local player's right to command the entity for the
// kind: a local player in the game, the entity its own (ship builders and
// orbit bodies aside), built, no fighter, not docking by itself.

#include <cstdint>

namespace Tarv {

class Entity;
class IPlayer;
class Selection;

constexpr int32_t kCapabilityKindCount = 24;

enum CapabilityKind : int32_t {
    kCapabilityAny = 0,
    kCapabilityCapitalShip = 1,
    kCapabilityFrigate = 2,
    kCapabilityPlanet = 3,
    kCapabilityResourceAsteroid = 4,
    kCapabilityStarBase = 5,
    kCapabilityAbilities = 6,
    kCapabilityAttack = 7,
    kCapabilityBuildCapitalShips = 8,
    kCapabilityBuildFrigates = 9,
    kCapabilityBuildModules = 10,
    kCapabilityFormation = 11,
    kCapabilityFleet = 12,
    kCapabilityMove = 13,
    kCapabilityScuttle = 14,
    kCapabilityRename = 15,
    kCapabilityHoldSquads = 16,
    kCapabilityNever = 17,
    kCapabilitySquad = 18,
    kCapabilityRallyPoint = 19,
    kCapabilityMoveOrCannon = 20,
    kCapabilityMoveToAttack = 21,
    kCapabilityRetreat = 22,
    kCapabilityFleetLeader = 23,
};

// The kind's test, and with control required the local player's right.
// The reached-through entity is the selected one a related entity stands
// in for; it matters for kinds 8, 9 and 19.
bool EntityHasCapabilityKind(const Selection& selection, const Entity* entity, int32_t kind, bool requireControl,
                             const Entity* reachedThrough);
bool IsEntityCommandableForKind(const Selection& selection, const Entity& entity, int32_t kind);
// The entity that stands in for this one for the kind; null for none.
Entity* GetCapabilityRelatedEntity(const Entity& entity, int32_t kind);
// The entity itself, or its related entity, that qualifies with control.
Entity* ResolveEntityForCapabilityKind(const Selection& selection, Entity* entity, int32_t kind);

// A ship, squad or star base that can move, and no cargo or constructor
// frigate.
bool IsMovableUnit(const Entity& entity);
// The player is defeated.
bool IsOutOfGame(const IPlayer& player);
// Every entity but a frigate whose roles are all support roles.
bool HasCombatRole(const Entity& entity);

} // namespace Tarv
