#pragma once
// The working list a drag box or a group selection gathers entities in,
// and the rule of which entities may stand together: every entity has a
// selection class, and the list only holds entities of the highest class
// offered to it, so a box over a planet and the player's warships selects
// the warships alone.
//
// Classes, lowest to highest: -1 anything but an orbit body while there is
// no local player; 0 the local player's (or unowned) entities of no other
// class; 1 a friendly player's; 2 any other owner's; 3 orbit bodies; 4
// active module constructors; 5 civilian modules; 6 colony frigates; 7
// star-base constructors; 8 tactical modules; 9 star bases; 10 squads; 11
// combat ships.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IPlayer;

class GroupSelection {
public:
    virtual ~GroupSelection() = default;

    static int32_t GetSelectionClass(const Entity& entity);
    // The lowest class among the list's entities; -1 for an empty list.
    static int32_t GetLowestClass(const EntityList& list);

    // Null when empty.
    Entity* GetFirst() const { return entities.IsEmpty() ? nullptr : entities.Front(); }
    // -1 when empty or its first entry is null.
    int32_t GetFirstClass() const;
    // Held once; skipped at or above a limit of 1 or more, and below the
    // list's class; above it, it displaces the whole list.
    void AddFiltered(Entity* entity, int32_t limit);

    // Not owned, in the order of addition.
    EntityList entities;
};

// The local player of the entity's galaxy (index 0 to 9, with its player
// entity); null when there is none.
const IPlayer* GetLocalPlayerOf(const Entity& entity);
// Owned by the galaxy's local player.
bool IsOwnedByLocalPlayer(const Entity& entity);

// A frigate whose module-constructor facet reports itself active.
bool IsModuleConstructorShip(const Entity& entity);
bool IsColonyFrigate(const Entity& entity);
bool IsStarBaseConstructorFrigate(const Entity& entity);
// A capital ship, a squad, or a frigate that is none of a cargo ship with
// a cargo type, a colony frigate, an active module constructor or a
// star-base constructor.
bool IsCombatShip(const Entity& entity);

} // namespace Tarv
