/*
 * Passes a holder's new reference on to its galaxy, doing nothing without a galaxy or a named
 * entity.
 */
#include "entity/model/EntityNamer.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"

namespace Tarv {

void NoteEntityNamed(EntityNamer kind, Entity& holder, const Entity* named)
{
    if (named && holder.galaxy)
        holder.galaxy->OnEntityNamed(kind, holder, named);
}

} // namespace Tarv
