/*
 * Answers the two conditions ChooseMeshNameIndex tests, by asking the owner's research or the
 * star-base facet.
 */
#include "facets/production/MeshChoice.h"

#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/production/IStarBase.h"

namespace Tarv {

bool IsResearchMet(const Entity& entity, const ResearchPrerequisites& prerequisites)
{
    const Entity* player = GetEntityPlayer(entity);
    const IPlayer* research = player ? player->GetIPlayer() : nullptr;
    // An entity without an owning player fails even an empty list of prerequisites.
    return research && research->ArePrerequisitesMet(prerequisites, false, false);
}

bool AreStarBaseLevelsMet(const Entity& entity, const StarBaseLevelRequirements& requirements)
{
    const IStarBase* starBase = entity.GetIStarBase();
    // An entity that is no star base never meets the levels.
    return starBase && starBase->MeetsLevelRequirements(requirements);
}

} // namespace Tarv
