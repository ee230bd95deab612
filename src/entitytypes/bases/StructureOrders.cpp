/*
 * Turns the operational status of the owner's build-over-time facet into the readiness reported
 * for its orders.
 */
#include "entitytypes/bases/StructureOrders.h"

#include "entity/model/Entity.h"
#include "facets/production/IBuildOverTime.h"

namespace Tarv {

IOrder::Readiness StructureOrders::GetReadiness() const
{
    const IBuildOverTime* building = owner_.GetIBuildOverTime();
    if (!building)
        return Readiness::Ready;
    switch (building->GetOperationalStatus()) {
    case IBuildOverTime::kOperational: return Readiness::Ready;
    case IBuildOverTime::kDisabledByBuffs: return Readiness::DisabledByBuffs;
    // Every status without a case above lands here, including one added to the enum later.
    default: return Readiness::NotReady;
    }
}

} // namespace Tarv
