/*
 * Looks up mine facts without changing any state: each lookup falls back to zero when a facet or
 * record is absent, and the permission check builds on the count.
 */
#include "galaxy/SpaceMineAnswers.h"

#include "entity/model/Entity.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/spawned/ISpaceMine.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

float GetMineActivationTimeLeftOf(const Entity& mine)
{
    const ISpaceMine* facet = mine.GetISpaceMine();
    return facet ? facet->remainingActivationDelay : 0.0f;
}

int32_t CountSpaceMinesAt(const Entity& player, const Entity& orbitBody)
{
    const PlayerQueries* queries = GetPlayerQueries(&player);
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    if (!queries || !body)
        return 0;
    const PlayerOrbitBodyInfo* record = body->Knowledge().GetPlayerInfo(queries->GetPlayerIndex());
    return record ? record->spaceMineCount : 0;
}

bool MayLaySpaceMine(const Entity& player, const Entity& orbitBody)
{
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    // The body is tested first, since a count of 0 for a missing one would look like room. With a
    // limit of 10, a count of 9 passes and 10 does not.
    return body && CountSpaceMinesAt(player, orbitBody) < body->GetOrbitBodyDefinition().maxSpaceMineCountPerPlayer;
}

} // namespace Tarv
