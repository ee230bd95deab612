#pragma once
// The kinds of holder whose names of other entities the galaxy keeps up,
// so that an entity leaving reaches only the holders that name it. A holder
// tells its galaxy each time it comes to name an entity; letting go of one
// needs no word.

#include <cstdint>

namespace Tarv {

class Entity;

enum class EntityNamer : int32_t {
    // Its targets: the user's, its own, a taunt's and its banks'.
    Attacker,
    // Its move segments' targets and obstacles.
    Mover,
    // Its order segments' targets and where it returns to after an
    // automatic action.
    Order,
    // The spawners and targets of the buffs it holds.
    BuffHolder,
    // The dealers of its queued damage deliveries.
    DamageTaker,
};

// Tells the holder's galaxy, if it has one; null names nothing.
void NoteEntityNamed(EntityNamer kind, Entity& holder, const Entity* named);

} // namespace Tarv
