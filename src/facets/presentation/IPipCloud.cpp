/*
 * Archives a pip cloud's orbit body as a reference, while its entities enter only the check sum.
 */
#include "facets/presentation/IPipCloud.h"

#include "archive/CheckSumFields.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kOrbitBodyLabel = u"orbitBody";

} // namespace

template <class Fields>
void IPipCloud::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, kOrbitBodyLabel, orbitBody);
    fields.SumTerm(u"entities", [this] { return SumEntityIds(entities); });
}

TARV_SUMMED_STATE(IPipCloud)

int32_t IPipCloud::ComputeCheckSum(int32_t ownId) const
{
    // Added as unsigned so that a sum past the 32-bit range wraps; signed overflow would be
    // undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(ownId) + static_cast<uint32_t>(ComputeCheckSum()));
}

} // namespace Tarv
