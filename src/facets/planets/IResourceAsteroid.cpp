#include "facets/planets/IResourceAsteroid.h"

#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"

namespace Tarv {

IResourceAsteroid::IResourceAsteroid(const IResourceAsteroidDef& definition) : definition_(definition)
{
    const int32_t meshCount = definition.meshNames.Count();
    if (meshCount > 0)
        meshNameIndex = GetCore().SynchronisedRandom().RandomIndex(meshCount);
}

int32_t IResourceAsteroid::ComputeCheckSum() const
{
    return CheckSumTotal()
        .Add(EntityIdOrZero(extractor))
        .AddFloat(extractionRate)
        .AddFloat(refineryRate)
        .Add(maxRefineryCount)
        .Add(refineryCount)
        .Value();
}

template <class Fields>
void IResourceAsteroid::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"extractor", extractor);
    fields(u"extractionRate", extractionRate);
    fields(u"refineryRate", refineryRate);
    fields(u"maxRefineryCount", maxRefineryCount);
    fields(u"refineryCount", refineryCount);
    fields(u"meshNameIndex", meshNameIndex);
}

TARV_ARCHIVED_STATE(IResourceAsteroid)

} // namespace Tarv
