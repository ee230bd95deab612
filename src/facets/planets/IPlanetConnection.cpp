/*
 * Steps the culture flowing from each end of a connection, finds the flow that belongs to a body,
 * and archives the state. A step moves both flows before balancing them against each other.
 * ForgetStrayEnds leaves a stray end null, and CultureFrom then matches no body to it.
 */
#include "facets/planets/IPlanetConnection.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"

namespace Tarv {

void IPlanetConnection::StepCulture(float dt, float referenceLength, float decayRate)
{
    if (type == PlanetConnectionType::Wormhole)
        return;
    // Copied before the updates, so that the previous points are those the step began with.
    playerCultureInfoFromA.CopyPointsToPrevious();
    playerCultureInfoFromB.CopyPointsToPrevious();
    // A lane twice the reference length gets a scale of 0.5; a length of 0 gets 0 instead of a
    // division by zero.
    const float scale = length > 0.0f ? referenceLength / length : 0.0f;
    playerCultureInfoFromA.UpdateLeader(dt, scale, decayRate);
    playerCultureInfoFromB.UpdateLeader(dt, scale, decayRate);
    BalanceCulture(playerCultureInfoFromA, playerCultureInfoFromB);
}

void IPlanetConnection::ClearCultureRates()
{
    playerCultureInfoFromA.ClearRates();
    playerCultureInfoFromB.ClearRates();
}

PlayerCultureInfoWithLeader* IPlanetConnection::CultureFrom(const Entity* body)
{
    // A forgotten end is null, so without this check a null body would match it and be given its
    // culture.
    if (!body)
        return nullptr;
    if (body == endPointA)
        return &playerCultureInfoFromA;
    return body == endPointB ? &playerCultureInfoFromB : nullptr;
}

void IPlanetConnection::ForgetStrayEnds(const Entity& connection)
{
    // Goes over the members' addresses, so that clearing an end changes the connection itself.
    for (Entity** end : {&endPointA, &endPointB}) {
        if (*end && !(*end)->GetIOrbitBody()) {
            ReportError(u"Galaxy: the saved connection (id %d) ends at entity %d, which is no orbit body; that end is "
                        u"forgotten\n",
                        connection.id, (*end)->id);
            *end = nullptr;
        }
    }
}

template <class Fields>
void IPlanetConnection::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"endPointA", endPointA);
    ArchiveEntityReference(fields, u"endPointB", endPointB);
    fields.NotSummed(u"length", length);
    fields(u"playerCultureInfoFromA", playerCultureInfoFromA);
    fields(u"playerCultureInfoFromB", playerCultureInfoFromB);
    fields.NotSummed(u"type", type);
}

TARV_SUMMED_STATE(IPlanetConnection)

} // namespace Tarv
