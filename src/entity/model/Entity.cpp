/*
 * Implements the few members of the entity base that are not facet queries: its destructor, its
 * debug label and the question of pending removal, which it passes on to the galaxy.
 */
#include "entity/model/Entity.h"

#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "foundation/text/Format.h"

namespace Tarv {

// The destructor is pure virtual only to keep the class abstract; derived destructors still call
// it, so without this body the program would not link.
Entity::~Entity() = default;

// The caller keeps ownership of the buffer, which must have room for kDebugNameCapacity char16_t
// units; returning it lets the call stand directly as an argument.
char16_t* Entity::FormatDebugName(char16_t* buffer) const
{
    // A definition named Scout with id 7 gives "Scout:7"; before a galaxy sets the id, the same
    // entity gives "Scout:-1". The name is read through the definition, which must therefore still
    // be alive.
    FormatText(TextBuffer{buffer, kDebugNameCapacity}, u"%s:%d", definition->name.View(), id);
    return buffer;
}

// The entity keeps no removal flag of its own, so the answer is the galaxy's at the moment of the
// call.
bool Entity::IsPendingRemoval() const
{
    // The null test comes first because an entity has no galaxy until one adopts it; such an
    // entity answers false.
    return galaxy && galaxy->IsEntityPendingRemoval(this);
}

} // namespace Tarv
