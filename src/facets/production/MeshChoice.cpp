#include "facets/production/MeshChoice.h"

#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"

namespace Tarv {

bool IsResearchMet(const Entity& entity, const ResearchPrerequisites& prerequisites)
{
    const Entity* player = GetEntityPlayer(entity);
    const IPlayer* research = player ? player->GetIPlayer() : nullptr;
    return research && research->ArePrerequisitesMet(prerequisites, false, false);
}

} // namespace Tarv
