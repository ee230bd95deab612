#include "facets/presentation/IPipCloud.h"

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

} // namespace Tarv
