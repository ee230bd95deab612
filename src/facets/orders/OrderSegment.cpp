#include "facets/orders/OrderSegment.h"

#include "entity/model/EntityLists.h"
#include "foundation/CheckSum.h"

namespace Tarv {

int32_t OrderSegment::ComputeCheckSum() const
{
    return CheckSumTotal()
        .Add(EntityIdOrZero(owner))
        .Add(kind)
        .Add(EntityIdOrZero(target))
        .Add(EntityIdOrZero(exitGravityWellTarget))
        .AddFloat(reachTolerance)
        .AddWords(offset)
        .Add(willAcceptCloser ? 1 : 0)
        .Add(abilityIndex)
        .Add(destinationPosition.ComputeCheckSum())
        .AddWords(formationDirection)
        .Value();
}

} // namespace Tarv
