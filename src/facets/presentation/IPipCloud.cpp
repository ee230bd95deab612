#include "facets/presentation/IPipCloud.h"

#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "foundation/CheckSum.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kOrbitBodyLabel = u"orbitBody";

} // namespace

void IPipCloud::ReadState(Archive& archive)
{
    EntityReference(kOrbitBodyLabel, orbitBody).Read(archive);
}

void IPipCloud::WriteState(Archive& archive)
{
    EntityReference(kOrbitBodyLabel, orbitBody).Write(archive);
}

int32_t IPipCloud::ComputeCheckSum(int32_t ownId) const
{
    return CheckSumTotal().Add(ownId).Add(EntityIdOrZero(orbitBody)).Add(SumEntityIds(entities)).Value();
}

} // namespace Tarv
