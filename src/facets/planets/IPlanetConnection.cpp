#include "facets/planets/IPlanetConnection.h"

#include "archive/ArchiveFields.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "foundation/CheckSum.h"

namespace Tarv {

int32_t IPlanetConnection::ComputeCheckSum() const
{
    return CheckSumTotal().Add(EntityIdOrZero(endPointA)).Add(EntityIdOrZero(endPointB)).Value();
}

template <class Fields>
void IPlanetConnection::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"endPointA", endPointA);
    ArchiveEntityReference(fields, u"endPointB", endPointB);
    fields(u"length", length);
    fields(u"type", type);
}

TARV_ARCHIVED_STATE(IPlanetConnection)

} // namespace Tarv
