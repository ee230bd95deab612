/*
 * Ties a piece of debris to its facets and definition, and adds its parent, motion and spatial
 * state into one checksum for printing.
 */
#include "entity/types/Debris.h"

#include "entity/model/EntityLists.h"
#include "entity/types/definitions/DebrisDef.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"

namespace Tarv {

// The cast is unchecked, so the definition must be a DebrisDef.
Debris::Debris(EntityDef& definition)
    : Entity(definition), IChild(static_cast<Entity&>(*this)),
      IDebris(static_cast<DebrisDef&>(definition).debrisDefinition), OwnedByPlayer(static_cast<Entity&>(*this))
{
}

int32_t Debris::ComputeSum()
{
    return CheckSumTotal()
        .Add(EntityIdOrZero(GetParent()))
        .Add(IDebris::ComputeCheckSum())
        .Add(ISpatial::ComputeCheckSum())
        .Value();
}

void Debris::PrintSums(OpenedFile* file)
{
    FilePrintf(file, u"Debris:%d\n", ComputeSum());
}

} // namespace Tarv
