/*
 * Builds a resource asteroid from its definition and lists what it saves and what it sums. Both
 * cover the basis, the parent, the owner and the resource facet; the sum also adds the spatial
 * one.
 */
#include "entity/types/ResourceAsteroid.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "entity/types/definitions/ResourceAsteroidDef.h"
#include "facets/FacetState.h"
#include "foundation/CheckSum.h"

namespace Tarv {

// The definition must be a ResourceAsteroidDef: the cast is unchecked.
ResourceAsteroid::ResourceAsteroid(EntityDef& definition)
    : Entity(definition), IChild(static_cast<Entity&>(*this)), ICollidable(static_cast<Entity&>(*this)),
      OwnedByPlayer(static_cast<Entity&>(*this)),
      IResourceAsteroid(static_cast<ResourceAsteroidDef&>(definition).resourceAsteroidDefinition)
{
}

template <class Fields>
void ResourceAsteroid::ArchiveState(Fields& fields)
{
    fields(u"basis", basis_);
    ArchiveFacetState(fields, static_cast<IChild&>(*this));
    ArchivePlayerIndex(fields);
    ArchiveFacetState(fields, static_cast<IResourceAsteroid&>(*this));
}

int32_t ResourceAsteroid::ComputeSum()
{
    // The parent enters by its entity id, since a pointer would differ from run to run.
    return CheckSumTotal()
        .Add(basis_.ComputeCheckSum())
        .Add(EntityIdOrZero(GetParent()))
        .Add(GetPlayerIndex())
        .Add(ISpatial::ComputeCheckSum())
        .Add(IResourceAsteroid::ComputeCheckSum())
        .Value();
}

TARV_ARCHIVED_STATE(ResourceAsteroid)

} // namespace Tarv
